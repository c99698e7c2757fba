#include "functions/json5_members.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <utility>

namespace functions::json5 {
namespace {

// Below this many members a plain scan finds repeats faster than building a table.
constexpr std::size_t kScanLimit = 12;
constexpr std::uint32_t kFree = UINT32_MAX;

void TakeLater(Member& first, Member& later) {
  first.value = std::move(later.value);
  first.value_begin = later.value_begin;
  first.value_end = later.value_end;
}

// Moves each first appearance down to `kept` and folds repeats into it; returns how many stay.
std::size_t FoldByScan(Object& members) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::size_t j = 0;
    while (j < kept && members[j].key != members[i].key) ++j;
    if (j < kept) {
      TakeLater(members[j], members[i]);
    } else {
      if (kept != i) members[kept] = std::move(members[i]);
      ++kept;
    }
  }
  return kept;
}

// The same with an open-addressing table of member positions: linear in the member count.
std::size_t FoldByTable(Object& members, std::vector<std::uint32_t>& slots) {
  const std::size_t size = std::bit_ceil(members.size() * 2);
  const std::size_t mask = size - 1;
  slots.assign(size, kFree);
  const std::hash<std::string_view> hash;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::size_t slot = hash(members[i].key) & mask;
    while (slots[slot] != kFree && members[slots[slot]].key != members[i].key) slot = (slot + 1) & mask;
    if (slots[slot] != kFree) {
      TakeLater(members[slots[slot]], members[i]);
    } else {
      if (kept != i) members[kept] = std::move(members[i]);
      slots[slot] = static_cast<std::uint32_t>(kept++);
    }
  }
  return kept;
}

}  // namespace

std::optional<std::uint32_t> ArrayIndexOf(std::string_view key) {
  if (key.empty() || key.size() > 10 || (key[0] == '0' && key.size() > 1)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value >= UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

void SettleMembers(Object& members, std::vector<std::uint32_t>& slots) {
  const std::size_t kept = members.size() <= kScanLimit ? FoldByScan(members) : FoldByTable(members, slots);
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());

  const auto is_index = [](const Member& m) { return ArrayIndexOf(m.key).has_value(); };
  if (std::ranges::none_of(members, is_index)) return;
  const auto indexes_end = std::stable_partition(members.begin(), members.end(), is_index);
  std::sort(members.begin(), indexes_end,
            [](const Member& a, const Member& b) { return *ArrayIndexOf(a.key) < *ArrayIndexOf(b.key); });
}

}  // namespace functions::json5
