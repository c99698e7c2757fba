#pragma once
// Freed heap memory goes back to the system once the process has grown by a good deal.
//
// Every call the page makes runs on a thread of its own, and the allocator keeps heaps per
// thread: the buffers of a folder's reading and the text of its answer are freed into heaps that
// no thread may use again for a long while, and the allocator by itself gives back only what lies
// at a heap's end. A window left open after a few loads would hold them for good.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <mutex>
#include <string>
#include <thread>

namespace shell {

// The bytes of the process's memory that are resident, as the system counts them. Allocates
// nothing, so looking adds nothing to what is looked at.
std::expected<std::size_t, std::string> ResidentBytes();

// Gives the free pages of every heap back to the system.
void ReleaseFreedHeap();

// When to release: once the process holds `growth_bytes` more than after the last release (or
// than at the first look), and has stopped growing: at a look that finds it grown by less than
// an eighth of that since the look before. A release while a load still builds its answer would
// find nothing free, and the growth would then count as released. A smaller growth is left be:
// a release walks every heap, and a process that grew little has little to give.
class HeapRelease {
 public:
  explicit HeapRelease(std::size_t growth_bytes) : growth_bytes_(growth_bytes) {}

  // Whether to release now, the process holding `resident` bytes.
  bool Due(std::size_t resident);

  // After a release, the process holding `resident`: growth counts from there.
  void Released(std::size_t resident) { base_ = last_ = resident; }

 private:
  std::size_t growth_bytes_;
  bool seen_ = false;
  std::size_t base_ = 0;
  std::size_t last_ = 0;  // at the look before
};

// Looks at the process every `period` and releases when due (see HeapRelease), on a thread of
// its own: a release of tens of megabytes takes tens of milliseconds, which the window's thread
// must not lose. Stops when destroyed.
class HeapWatch {
 public:
  HeapWatch(std::chrono::milliseconds period, std::size_t growth_bytes);

 private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stopped and joined before what it uses goes
};

}  // namespace shell
