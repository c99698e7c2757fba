#include "shell/valid_text.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace shell {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at` (1 for an ASCII byte other than NUL), or 0. The
// ranges for the second byte follow the Unicode table of well-formed byte sequences.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead == 0 ? 0 : 1;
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
  if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Where the first byte that is not well formed (or is NUL) lies, from `at`; the size when none.
// Eight ASCII bytes without NUL are passed at a time: results are mostly ASCII.
std::size_t FirstInvalid(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  while (at < text.size()) {
    if (text.size() - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      const bool has_nul = ((word - kOnes) & ~word & kHigh) != 0;
      if ((word & kHigh) == 0 && !has_nul) {
        at += 8;
        continue;
      }
    }
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return text.size();
}

}  // namespace

void MakeValidText(std::string& text) {
  std::size_t bad = FirstInvalid(text, 0);
  if (bad == text.size()) return;
  std::string valid;
  valid.reserve(text.size() + text.size() / 8);
  std::size_t from = 0;
  while (bad < text.size()) {
    valid.append(text, from, bad - from);
    valid.append(kReplacement);
    from = bad + 1;
    bad = FirstInvalid(text, from);
  }
  valid.append(text, from, std::string::npos);
  text = std::move(valid);
}

}  // namespace shell
