#include "types/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace types {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

enum class Nul { kKept, kReplaced };

// Where the first byte that is not well formed (or is a NUL to be replaced) lies, from `at`;
// the size when none. Eight ASCII bytes are passed at a time: texts are mostly ASCII.
std::size_t FirstInvalid(std::string_view text, std::size_t at, Nul nul) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  while (at < text.size()) {
    if (text.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      const bool has_nul = ((word - kOnes) & ~word & kHigh) != 0;
      if ((word & kHigh) == 0 && (nul == Nul::kKept || !has_nul)) {
        at += 8;
        continue;
      }
    }
    if (nul == Nul::kReplaced && text[at] == '\0') return at;
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return text.size();
}

// The text with one U+FFFD for each byte FirstInvalid finds, starting from the first such `bad`.
std::string Replaced(std::string_view text, std::size_t bad, Nul nul) {
  std::string valid;
  valid.reserve(text.size() + text.size() / 8);
  std::size_t from = 0;
  while (bad < text.size()) {
    valid.append(text, from, bad - from);
    valid.append(kReplacementCharacter);
    from = bad + 1;
    bad = FirstInvalid(text, from, nul);
  }
  valid.append(text, from, std::string_view::npos);
  return valid;
}

}  // namespace

// The ranges for the second byte follow the Unicode table of well-formed byte sequences.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const std::size_t left = bytes.size() - at;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (left < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

std::string ToValidUtf8(std::string_view bytes) {
  const std::size_t bad = FirstInvalid(bytes, 0, Nul::kKept);
  if (bad == bytes.size()) return std::string(bytes);
  return Replaced(bytes, bad, Nul::kKept);
}

void MakeValidText(std::string& text) {
  const std::size_t bad = FirstInvalid(text, 0, Nul::kReplaced);
  if (bad == text.size()) return;
  text = Replaced(text, bad, Nul::kReplaced);
}

}  // namespace types
