#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace functions {

// Which of many keys occur in a text as plain substrings, in one pass over the text however
// many keys there are: searching 10,000 keys one by one through a 500 KB file takes seconds.
// (An automaton of the keys' bytes with failure links.)
class SubstringSearch {
 public:
  explicit SubstringSearch(std::span<const std::string_view> keys);

  // One flag per key, in the order given: true when the key occurs in `text`. The empty key
  // occurs in every text.
  std::vector<bool> Occurring(std::string_view text) const;

 private:
  static constexpr std::uint32_t kRoot = 0;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::uint32_t Child(std::uint32_t node, unsigned char byte) const;

  // Nodes are numbered breadth first, so a node's children are consecutive and sorted by byte.
  std::vector<std::uint32_t> first_child_;  // per node, and one past the last node
  std::vector<unsigned char> byte_;         // the byte on the edge into each node
  std::vector<std::uint32_t> fail_;         // the node of the longest proper suffix that is a prefix
  std::vector<std::uint32_t> report_;       // the nearest node on the failure chain (itself included) where keys end
  std::vector<std::uint32_t> first_key_;    // per node, and one past: into keys_ending_
  std::vector<std::uint32_t> keys_ending_;  // key indexes, grouped by the node where they end
  std::uint32_t root_child_[256];           // the root's children by byte, kNone where absent
  std::size_t key_count_ = 0;
};

}  // namespace functions
