#pragma once
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// The user's home folder: the value of HOME, and nothing else. Fails when HOME is unset or
// empty.
types::Result<std::string> HomeDir();

// `path` cleaned lexically: repeated slashes folded, "." elements dropped, ".." elements
// resolved against the element before them, no trailing slash. The empty path gives ".".
std::string CleanPath(std::string_view path);

// `a` and `b` joined with "/" and cleaned.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace functions
