#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace functions {

// Calls `work(i)` for every i below `count` on up to eight threads, this one among them, and
// returns once every call has. For work that mostly waits for the disk (a file written and
// synced): more threads than cores keep more writes in flight, and the file system commits the
// syncs that meet in one go.
template <typename Work>
void OnDiskWorkers(std::size_t count, Work&& work) {
  constexpr std::size_t kMostThreads = 8;
  std::atomic<std::size_t> next{0};
  const auto take = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i);
  };
  std::vector<std::jthread> helpers;
  for (std::size_t k = 1; k < std::min(count, kMostThreads); ++k) helpers.emplace_back(take);
  take();
}

}  // namespace functions
