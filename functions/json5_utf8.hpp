#pragma once
// UTF-8 as the JSON5 reader needs it. Read text is UTF-8 with each stray byte read as U+FFFD;
// read strings are page script's UTF-16 strings written as UTF-8, where a surrogate that an
// escape leaves unpaired is kept as its own three bytes (ED A0 80 .. ED BF BF).
#include <cstddef>
#include <string>
#include <string_view>

namespace functions::json5 {

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // bytes taken from the text
};

// The character at `at` (< text.size()); a byte that starts no well-formed sequence is U+FFFD,
// one byte long.
CodePoint DecodeAt(std::string_view text, std::size_t at);

// The character at `at` of a read string: like DecodeAt, but an unpaired surrogate's three
// bytes read as that surrogate.
CodePoint DecodeStringAt(std::string_view text, std::size_t at);

// Appends `cp` (a surrogate too) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Appends one UTF-16 code unit: a low surrogate that follows a high one joins it into one
// character, as the two units do in page script.
void AppendUtf16Unit(std::string& out, char16_t unit);

inline bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace functions::json5
