#pragma once
// The places of many path texts, found by the text: one table of slots with no node to
// allocate per path, as a source of a million rows needs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "functions/same_bytes.hpp"

namespace functions {

class PathIndex {
 public:
  // Room for `count` paths without growing.
  explicit PathIndex(std::size_t count = 0) { Grow(count); }

  // Puts `path` (viewed: its bytes must outlive the index) at `place`; false when the index
  // holds the path already, whose place is kept.
  bool Insert(std::string_view path, std::size_t place) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow(entries_.size() + 1);
    const std::size_t hash = std::hash<std::string_view>{}(path);
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const std::uint32_t taken = slots_[slot];
      if (taken == 0) {
        entries_.push_back({path, hash, place});
        slots_[slot] = static_cast<std::uint32_t>(entries_.size());
        return true;
      }
      const Entry& entry = entries_[taken - 1];
      if (entry.hash == hash && SameBytes(entry.path, path)) return false;
    }
  }

  std::optional<std::size_t> Find(std::string_view path) const {
    if (entries_.empty()) return std::nullopt;
    const std::size_t hash = std::hash<std::string_view>{}(path);
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const std::uint32_t taken = slots_[slot];
      if (taken == 0) return std::nullopt;
      const Entry& entry = entries_[taken - 1];
      if (entry.hash == hash && SameBytes(entry.path, path)) return entry.place;
    }
  }

 private:
  struct Entry {
    std::string_view path;
    std::size_t hash;
    std::size_t place;
  };

  // At least twice as many slots as paths, so that a search ends soon at an empty one.
  void Grow(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    if (size <= slots_.size()) return;
    slots_.assign(size, 0);
    mask_ = size - 1;
    entries_.reserve(count);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t slot = entries_[i].hash & mask_;
      while (slots_[slot] != 0) slot = (slot + 1) & mask_;
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<std::uint32_t> slots_;  // 0: empty; else an index into entries_, plus one
  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
};

}  // namespace functions
