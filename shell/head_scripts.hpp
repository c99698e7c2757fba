#pragma once
// Placing the shell's scripts at the very start of an HTML document's head, so they run
// before anything of the page's own.
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Returns the document with one inline <script> element per text inserted, in order, as the
// first children of its <head>, each carrying `nonce` when one is given (the page's security
// policy runs no other inline script). A document that omits the head tag gets one, placed
// where the parser would have opened it. Script texts must not contain "</script"; the nonce
// holds letters and digits only.
std::string InsertHeadScripts(std::string_view html, const std::vector<std::string>& scripts,
                              std::string_view nonce = {});

}  // namespace shell
