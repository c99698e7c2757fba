#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace functions {

// The longest line a language file may hold, a carriage return before its line feed
// counted; the line feed makes it 65,536.
inline constexpr std::size_t kMaxLineBytes = 65535;

// Splits `bytes` into lines: each ends at a line feed, which is dropped together with one
// carriage return right before it; bytes after the last line feed form a last line (its
// final carriage return dropped too); a final line feed starts no further line. Fails when
// a line, carriage return counted, is longer than kMaxLineBytes.
bool SplitLines(std::string_view bytes, std::vector<std::string>& lines);

}  // namespace functions
