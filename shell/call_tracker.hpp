#pragma once
// Keeping count of the tasks that run bound methods, so that quitting can wait for them: a
// confirmed write that is cut off by the process ending would be a write half done, and a
// task that outlived the run would call into an App that is gone.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace shell {

class CallTracker : public std::enable_shared_from_this<CallTracker> {
 public:
  // Held by a task for as long as it runs; counts it until it goes away.
  class Ticket {
   public:
    explicit Ticket(std::shared_ptr<CallTracker> tracker) : tracker_(std::move(tracker)) {}
    Ticket(Ticket&&) noexcept = default;
    Ticket& operator=(Ticket&&) = delete;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() {
      if (tracker_) tracker_->Finish();
    }

   private:
    std::shared_ptr<CallTracker> tracker_;
  };

  static std::shared_ptr<CallTracker> Create() { return std::shared_ptr<CallTracker>(new CallTracker()); }

  // Counts one more running task.
  Ticket Begin();

  // Waits until no task runs, or `limit` has passed; true when none runs.
  bool WaitUntilIdle(std::chrono::milliseconds limit);

  std::size_t running() const;

 private:
  CallTracker() = default;
  void Finish();

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

}  // namespace shell
