#pragma once
// Whether two texts hold the same bytes, for the short keys and paths that a reading of a
// language file compares at every member: a word or two of loads instead of a call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace functions {

inline bool SameBytes(std::string_view a, std::string_view b) {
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
  if (size >= 8) return size <= 16 ? same_ends(std::uint64_t{}) : std::memcmp(a.data(), b.data(), size) == 0;
  if (size >= 4) return same_ends(std::uint32_t{});
  for (std::size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace functions
