/*
 * Keeps a count under one mutex: Begin raises it, a destroyed ticket lowers it through Finish, and
 * reaching zero wakes whoever waits in WaitUntilIdle.
 */
#include "shell/call_tracker.hpp"

namespace shell {

CallTracker::Ticket CallTracker::Begin() {
  std::lock_guard lock(mutex_);
  ++running_;
  return Ticket(shared_from_this());
}

void CallTracker::Finish() {
  std::lock_guard lock(mutex_);
  if (--running_ == 0) idle_.notify_all();
}

bool CallTracker::WaitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return running_ == 0; });
}

std::size_t CallTracker::running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

}  // namespace shell
