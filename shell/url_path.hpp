#pragma once
// Turning a request path into a path inside the page tree.
#include <string>
#include <string_view>

namespace shell {

// Decodes %XX escapes; a malformed escape is kept as it stands.
std::string PercentDecode(std::string_view path);

// Drops empty and "." segments and resolves ".." against what came before, stopping at the
// top, so the result never climbs out of the tree. Gives segments joined by "/" with no
// leading or trailing slash ("" for the top itself).
std::string CleanPath(std::string_view path);

}  // namespace shell
