#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace functions {

// Calls `work(i, state)` for every i below `count` on a few threads (the cores, at most eight,
// never more than there is work), this one among them, and returns once every call has. Each
// thread has a `State` of its own, made when it starts, which its calls share: a buffer kept
// from file to file. Files are read and worked on this way: each is nearly all disk and
// parsing, and none depends on another.
// This thread's state is `mine`, one made already: a buffer whose pages were touched before.
template <typename State, typename Work>
void OnWorkersFrom(std::size_t count, State mine, Work&& work) {
  std::atomic<std::size_t> next{0};
  const auto take = [&](State& state) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i, state);
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::clamp<std::size_t>(std::min(cores, count), 1, 8);
  std::vector<std::jthread> helpers;
  for (std::size_t k = 1; k < workers; ++k) {
    helpers.emplace_back([&] {
      State state{};
      take(state);
    });
  }
  take(mine);
}

template <typename State, typename Work>
void OnWorkersWith(std::size_t count, Work&& work) {
  OnWorkersFrom<State>(count, State{}, std::forward<Work>(work));
}

// The same without a state: `work(i)`.
template <typename Work>
void OnWorkers(std::size_t count, Work&& work) {
  struct None {};
  OnWorkersWith<None>(count, [&](std::size_t i, None&) { work(i); });
}

}  // namespace functions
