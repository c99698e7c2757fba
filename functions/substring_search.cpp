#include "functions/substring_search.hpp"

#include <algorithm>
#include <numeric>

namespace functions {

SubstringSearch::SubstringSearch(std::span<const std::string_view> keys) : key_count_(keys.size()) {
  std::vector<std::uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });

  // Each node stands for the run of sorted keys that share its prefix. Nodes are made in the
  // order they are visited, which is breadth first, so the failure links below can be filled
  // in that order: a node's failure target is shallower and already done.
  struct Run {
    std::uint32_t begin, end, depth;
  };
  std::vector<Run> runs{{0, static_cast<std::uint32_t>(keys.size()), 0}};
  byte_.push_back(0);
  for (std::uint32_t node = 0; node < runs.size(); ++node) {
    auto [begin, end, depth] = runs[node];
    first_key_.push_back(static_cast<std::uint32_t>(keys_ending_.size()));
    // Keys that end here sort before the longer ones that go on.
    while (begin < end && keys[order[begin]].size() == depth) keys_ending_.push_back(order[begin++]);
    first_child_.push_back(static_cast<std::uint32_t>(runs.size()));
    while (begin < end) {
      const auto byte = static_cast<unsigned char>(keys[order[begin]][depth]);
      std::uint32_t same = begin;
      while (same < end && static_cast<unsigned char>(keys[order[same]][depth]) == byte) ++same;
      runs.push_back({begin, same, depth + 1});
      byte_.push_back(byte);
      begin = same;
    }
  }
  const auto nodes = static_cast<std::uint32_t>(runs.size());
  first_child_.push_back(nodes);
  first_key_.push_back(static_cast<std::uint32_t>(keys_ending_.size()));

  std::fill(std::begin(root_child_), std::end(root_child_), kNone);
  for (std::uint32_t child = first_child_[kRoot]; child < first_child_[kRoot + 1]; ++child) {
    root_child_[byte_[child]] = child;
  }

  fail_.assign(nodes, kRoot);
  report_.assign(nodes, kNone);
  for (std::uint32_t node = 0; node < nodes; ++node) {
    if (first_key_[node] != first_key_[node + 1]) {
      report_[node] = node;
    } else if (node != kRoot) {
      report_[node] = report_[fail_[node]];
    }
    for (std::uint32_t child = first_child_[node]; child < first_child_[node + 1]; ++child) {
      if (node == kRoot) continue;
      for (std::uint32_t at = fail_[node];; at = fail_[at]) {
        if (const std::uint32_t next = Child(at, byte_[child]); next != kNone) {
          fail_[child] = next;
          break;
        }
        if (at == kRoot) break;
      }
    }
  }
}

std::uint32_t SubstringSearch::Child(std::uint32_t node, unsigned char byte) const {
  if (node == kRoot) return root_child_[byte];
  const auto begin = byte_.begin() + first_child_[node];
  const auto end = byte_.begin() + first_child_[node + 1];
  const auto at = std::lower_bound(begin, end, byte);
  return at != end && *at == byte ? static_cast<std::uint32_t>(at - byte_.begin()) : kNone;
}

std::vector<bool> SubstringSearch::Occurring(std::string_view text) const {
  const std::size_t nodes = fail_.size();
  std::size_t ends_left = 0;  // nodes where keys end that the text has not reached yet
  for (std::size_t node = 0; node < nodes; ++node) ends_left += report_[node] == node;

  std::vector<char> reached(nodes, 0);
  // Marks `node`'s keys and those of its failure chain. A chain whose head is marked is
  // marked whole already, so each node is walked once per text.
  const auto reach = [&](std::uint32_t node) {
    for (std::uint32_t at = report_[node]; at != kNone && !reached[at]; at = report_[fail_[at]]) {
      reached[at] = 1;
      --ends_left;
    }
  };
  reach(kRoot);
  std::uint32_t state = kRoot;
  for (std::size_t i = 0; i < text.size() && ends_left != 0; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    for (;;) {
      if (const std::uint32_t next = Child(state, byte); next != kNone) {
        state = next;
        break;
      }
      if (state == kRoot) break;
      state = fail_[state];
    }
    reach(state);
  }

  std::vector<bool> found(key_count_, false);
  for (std::size_t node = 0; node < nodes; ++node) {
    if (!reached[node]) continue;
    for (std::uint32_t k = first_key_[node]; k < first_key_[node + 1]; ++k) found[keys_ending_[k]] = true;
  }
  return found;
}

}  // namespace functions
