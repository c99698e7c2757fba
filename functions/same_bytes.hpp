#pragma once
// Whether two texts hold the same bytes, for the short keys and paths that a reading of a
// language file compares at every member: a word or two of loads instead of a call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace functions {

// Always in line: a call would cost as much as the compare of most keys.
[[gnu::always_inline]] inline bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  // Two loads that overlap in the middle cover every length from one load's size to two.
  const auto same_ends = [&]<typename Word>(Word) {
    Word a_head, b_head, a_tail, b_tail;
    std::memcpy(&a_head, a.data(), sizeof(Word));
    std::memcpy(&b_head, b.data(), sizeof(Word));
    std::memcpy(&a_tail, a.data() + size - sizeof(Word), sizeof(Word));
    std::memcpy(&b_tail, b.data() + size - sizeof(Word), sizeof(Word));
    return ((a_head ^ b_head) | (a_tail ^ b_tail)) == 0;
  };
  if (size > 16) {
#ifdef __SSE2__
    // Keys of a section and a word and paths of two or three keys mostly fit in 32 bytes: two
    // loads of sixteen each side, which overlap as above.
    if (size <= 32) {
      const auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
      const __m128i heads = _mm_cmpeq_epi8(load(a.data()), load(b.data()));
      const __m128i tails = _mm_cmpeq_epi8(load(a.data() + size - 16), load(b.data() + size - 16));
      return _mm_movemask_epi8(_mm_and_si128(heads, tails)) == 0xFFFF;
    }
#endif
    return std::memcmp(a.data(), b.data(), size) == 0;
  }
  if (size >= 8) return same_ends(std::uint64_t{});
  if (size >= 4) return same_ends(std::uint32_t{});
  for (std::size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace functions
