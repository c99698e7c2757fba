#pragma once
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// The folder a typed path means, in the one form the rest of the program uses for it, so
// that the same folder typed two ways is written to, remembered and titled as one:
// - "~" alone or "~/" at the start stands for the home folder (HOME);
// - a relative path is taken from the working folder and made absolute, since a remembered
//   folder must still mean the same one after a start from elsewhere;
// - trailing and repeated slashes and "." elements are dropped ("/" stays "/").
// ".." elements are kept: a symbolic link before one decides where it leads. Fails on the
// empty path, and on "~" when HOME cannot be had.
types::Result<std::string> FolderPath(std::string_view typed);

// The last non-empty element of `path`: "locales" for "/web/locales" and "/web/locales/";
// "/" for the root.
std::string FolderName(std::string_view path);

}  // namespace functions
