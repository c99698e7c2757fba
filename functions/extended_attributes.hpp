#pragma once
#include <string>

#include "types/error.hpp"

namespace functions {

// Gives the file open as `to` exactly the extended attributes of the file open as `from`:
// each of `from`'s copied, any other that `to` carries (one inherited from its folder's
// default ACL, say) removed. Access control lists are extended attributes too, so they come
// along. Fails, naming `shown_path`, when one cannot be read, set or removed.
types::Result<> CopyExtendedAttributes(const std::string& shown_path, int from, int to);

}  // namespace functions
