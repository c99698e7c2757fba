#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace types {

// `bytes` with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, one replacement per such byte. Overlong forms, surrogates and code points above
// U+10FFFF are not well formed.
std::string ToValidUtf8(std::string_view bytes);

// As ToValidUtf8, in place, and NUL bytes replaced too: what a web view takes as a string.
// Text that needs nothing is left untouched and not copied, which is the case of every JSON
// text a bound method answers, however long.
void MakeValidText(std::string& text);

// Length of the well-formed UTF-8 sequence that starts at `at` (1 for an ASCII byte), or 0
// when the byte there does not start one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at);

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace types
