#pragma once
// How an object's members settle once its closing brace is read: the rules of page script's
// own properties, kept apart from the reader so they can be tested alone.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "functions/json5.hpp"

namespace functions::json5 {

// The key's value as an array index: canonical decimal ("0", "7", never "07" or "+7") below
// 2^32 - 1. Such keys come first in page script, in ascending order.
std::optional<std::uint32_t> ArrayIndexOf(std::string_view key);

// Most keys fail at their first character: that test stays in line.
inline bool IsArrayIndex(std::string_view key) {
  return !key.empty() && key[0] >= '0' && key[0] <= '9' && ArrayIndexOf(key).has_value();
}

// `members` (Member or MemberView), given in the order of the text, afterwards in page
// script's order: a repeated key keeps its first place and takes the last value and span;
// array-index keys move ahead in ascending order. `slots` is scratch space, kept by the caller
// so that a text of many objects does not allocate it for each.
template <typename M>
void SettleMembers(std::vector<M>& members, std::vector<std::uint32_t>& slots);

namespace settle_detail {

// Below this many members a plain scan finds repeats faster than building a table.
inline constexpr std::size_t kScanLimit = 12;
inline constexpr std::uint32_t kFree = UINT32_MAX;

inline void TakeLater(Member& first, Member& later) {
  first.value = std::move(later.value);
  first.value_begin = later.value_begin;
  first.value_end = later.value_end;
}

inline void TakeLater(MemberView& first, const MemberView& later) {
  first.text = later.text;
  first.is_string = later.is_string;
  first.value_begin = later.value_begin;
  first.value_end = later.value_end;
}

}  // namespace settle_detail

template <typename M>
void SettleMembers(std::vector<M>& members, std::vector<std::uint32_t>& slots) {
  using namespace settle_detail;
  std::size_t kept = 0;
  const auto keep = [&](std::size_t i) -> std::size_t {
    if (kept != i) members[kept] = std::move(members[i]);
    return kept++;
  };
  if (members.size() <= kScanLimit) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      std::size_t j = 0;
      while (j < kept && std::string_view(members[j].key) != std::string_view(members[i].key)) ++j;
      if (j < kept) {
        TakeLater(members[j], members[i]);
      } else {
        keep(i);
      }
    }
  } else {
    // An open-addressing table of member positions: linear in the member count.
    const std::size_t mask = std::bit_ceil(members.size() * 2) - 1;
    slots.assign(mask + 1, kFree);
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string_view key = members[i].key;
      std::size_t slot = hash(key) & mask;
      while (slots[slot] != kFree && std::string_view(members[slots[slot]].key) != key) slot = (slot + 1) & mask;
      if (slots[slot] != kFree) {
        TakeLater(members[slots[slot]], members[i]);
      } else {
        slots[slot] = static_cast<std::uint32_t>(keep(i));
      }
    }
  }
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());

  const auto is_index = [](const M& m) { return IsArrayIndex(m.key); };
  if (std::ranges::none_of(members, is_index)) return;
  const auto indexes_end = std::stable_partition(members.begin(), members.end(), is_index);
  std::sort(members.begin(), indexes_end,
            [](const M& a, const M& b) { return *ArrayIndexOf(a.key) < *ArrayIndexOf(b.key); });
}

}  // namespace functions::json5
