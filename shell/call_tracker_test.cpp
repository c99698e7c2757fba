/*
 * Runs the tracker against real threads that block on futures, so each test decides when a task
 * ends and its ticket goes away. The wait is checked for both answers, the count at zero and the
 * limit running out, and a moved ticket for being counted once.
 */
#include "shell/call_tracker.hpp"

#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(CallTracker, WaitsForEveryRunningTask) {
  auto tracker = CallTracker::Create();
  EXPECT_TRUE(tracker->WaitUntilIdle(std::chrono::milliseconds(0)));

  std::promise<void> release_first;
  std::promise<void> release_second;
  std::vector<std::thread> tasks;
  for (auto* release : {&release_first, &release_second}) {
    tasks.emplace_back([ticket = tracker->Begin(), gate = release->get_future()]() mutable { gate.wait(); });
  }
  EXPECT_EQ(tracker->running(), 2u);

  // The waiter comes back only once both tasks have finished, and says so.
  auto waited = std::async(std::launch::async, [&] { return tracker->WaitUntilIdle(std::chrono::minutes(10)); });
  release_first.set_value();
  // The join returns after the thread has destroyed its closure and the ticket in it, so the count
  // is already exact.
  tasks[0].join();
  EXPECT_EQ(tracker->running(), 1u);
  release_second.set_value();
  EXPECT_TRUE(waited.get());
  tasks[1].join();
  EXPECT_EQ(tracker->running(), 0u);
}

TEST(CallTracker, GivesUpAtItsLimitWhileATaskStillRuns) {
  auto tracker = CallTracker::Create();
  std::promise<void> release;
  std::thread task([ticket = tracker->Begin(), gate = release.get_future()]() mutable { gate.wait(); });
  EXPECT_FALSE(tracker->WaitUntilIdle(std::chrono::milliseconds(1)));
  EXPECT_EQ(tracker->running(), 1u);
  release.set_value();
  task.join();
  EXPECT_TRUE(tracker->WaitUntilIdle(std::chrono::milliseconds(0)));
}

TEST(CallTracker, TicketsCountOnceWhenMoved) {
  auto tracker = CallTracker::Create();
  {
    auto ticket = tracker->Begin();
    // The move leaves the first ticket's pointer null, so only one of the two destructors calls
    // Finish.
    auto moved = std::move(ticket);
    EXPECT_EQ(tracker->running(), 1u);
  }
  EXPECT_EQ(tracker->running(), 0u);
}

}  // namespace
}  // namespace shell
