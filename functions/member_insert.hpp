#pragma once
#include <span>
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// The language file's new bytes with `members` (whole lines, without line ends) right after
// its first line, every line ending in a line feed. Fails, naming `shown_path`, when a line
// is too long, the file is empty, or its first line does not open the exported object (new
// members would land outside it).
types::Result<std::string> InsertMembers(const std::string& shown_path, std::string_view bytes,
                                         std::span<const std::string> members);

}  // namespace functions
