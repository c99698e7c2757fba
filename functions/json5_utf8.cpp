/*
 * Decodes and writes UTF-8 one character at a time. Both decoders share the same bit assembly once
 * the length is known: DecodeAt takes it from WellFormedLength, while DecodeStringAt first lets
 * through the three-byte surrogates that AppendUtf8 can write. AppendUtf16Unit relies on that to
 * find a high surrogate at the end of its output and join the pair.
 */
#include "functions/json5_utf8.hpp"

#include "types/utf8.hpp"

namespace functions::json5 {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

char32_t DecodeWellFormed(std::string_view text, std::size_t at, std::size_t length) {
  // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. It
  // does not suit length 1, where it would drop bit 6, so DecodeAt answers ASCII before coming
  // here.
  char32_t cp = ByteAt(text, at) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (ByteAt(text, at + i) & 0x3F);
  return cp;
}

}  // namespace

std::size_t SlowWellFormedLength(std::string_view text, std::size_t at) { return types::Utf8SequenceLength(text, at); }

CodePoint DecodeAt(std::string_view text, std::size_t at) {
  const unsigned char lead = ByteAt(text, at);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = WellFormedLength(text, at);
  if (length == 0) return {0xFFFD, 1};
  return {DecodeWellFormed(text, at, length), length};
}

CodePoint DecodeStringAt(std::string_view text, std::size_t at) {
  if (ByteAt(text, at) == 0xED && at + 2 < text.size() && ByteAt(text, at + 1) >= 0xA0 &&
      IsContinuation(ByteAt(text, at + 1)) && IsContinuation(ByteAt(text, at + 2))) {
    return {DecodeWellFormed(text, at, 3), 3};
  }
  return DecodeAt(text, at);
}

void AppendUtf8(std::string& out, char32_t cp) {
  const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16Unit(std::string& out, char16_t unit) {
  if (unit >= 0xDC00 && unit <= 0xDFFF && out.size() >= 3) {
    const std::size_t at = out.size() - 3;
    const CodePoint before = DecodeStringAt(out, at);
    if (before.length == 3 && before.value >= 0xD800 && before.value <= 0xDBFF) {
      out.resize(at);
      // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in place of the
      // three removed.
      AppendUtf8(out, 0x10000 + ((before.value - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
  }
  AppendUtf8(out, unit);
}

}  // namespace functions::json5
