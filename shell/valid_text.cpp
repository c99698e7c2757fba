#include "shell/valid_text.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "types/utf8.hpp"

namespace shell {
namespace {

// Length of the well-formed sequence at `at`, or 0; a NUL byte counts as not well formed.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  return text[at] == '\0' ? 0 : types::Utf8SequenceLength(text, at);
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
    valid.append(types::kReplacementCharacter);
    from = bad + 1;
    bad = FirstInvalid(text, from);
  }
  valid.append(text, from, std::string::npos);
  text = std::move(valid);
}

}  // namespace shell
