#pragma once
// UTF-8 as the JSON5 reader needs it. Read text is UTF-8 with each stray byte read as U+FFFD;
// read strings are page script's UTF-16 strings written as UTF-8, where a surrogate that an
// escape leaves unpaired is kept as its own three bytes (ED A0 80 .. ED BF BF).
#include <cstddef>
#include <string>
#include <string_view>

namespace functions::json5 {

// types::Utf8SequenceLength, out of line.
std::size_t SlowWellFormedLength(std::string_view text, std::size_t at);

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // bytes taken from the text
};

// The character at `at` (< text.size()); a byte that starts no well-formed sequence is U+FFFD,
// one byte long.
CodePoint DecodeAt(std::string_view text, std::size_t at);

// The length of the well-formed sequence at `at`, or 0: types::Utf8SequenceLength with the
// common two- and three-byte forms checked in line, as the reader asks it for every character
// of a non-Latin text.
inline std::size_t WellFormedLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  const std::size_t left = text.size() - at;
  if (byte(0) >= 0xC2 && byte(0) <= 0xDF && left >= 2 && continues(1)) return 2;
  if (byte(0) >= 0xE1 && byte(0) <= 0xEF && byte(0) != 0xED && left >= 3 && continues(1) && continues(2)) return 3;
  return SlowWellFormedLength(text, at);
}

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
