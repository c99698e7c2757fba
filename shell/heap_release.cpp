#include "shell/heap_release.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "types/error.hpp"
#include "types/handle.hpp"

namespace shell {

namespace {

using Descriptor = types::Handle<int, &::close, -1>;

constexpr const char* kStatm = "/proc/self/statm";

}  // namespace

std::expected<std::size_t, std::string> ResidentBytes() {
  // statm: the sizes in pages of the whole program, then of what is resident.
  const Descriptor statm(::open(kStatm, O_RDONLY | O_CLOEXEC));
  if (!statm) return std::unexpected(types::Error::System("open", kStatm, errno).text);
  char text[128];
  const ssize_t length = ::read(statm.get(), text, sizeof text);
  if (length < 0) return std::unexpected(types::Error::System("read", kStatm, errno).text);
  const char* begin = text;
  const char* end = text + length;
  const char* resident_at = std::find(begin, end, ' ');
  std::size_t resident = 0;
  if (resident_at == end || std::from_chars(resident_at + 1, end, resident).ec != std::errc()) {
    return std::unexpected(std::string("/proc/self/statm holds no resident size"));
  }
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void ReleaseFreedHeap() { ::malloc_trim(0); }

bool HeapRelease::Due(std::size_t resident) {
  if (!seen_) {
    seen_ = true;
    base_ = last_ = resident;
    return false;
  }
  // Shrunk by itself: growth counts from here.
  if (resident < base_) base_ = resident;
  const bool growing = resident > last_ && resident - last_ >= growth_bytes_ / 8;
  last_ = resident;
  return !growing && resident - base_ >= growth_bytes_;
}

HeapWatch::HeapWatch(std::chrono::milliseconds period, std::size_t growth_bytes)
    : thread_([this, period, growth_bytes](std::stop_token stop) {
        HeapRelease release(growth_bytes);
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, stop, period, [&stop] { return stop.stop_requested(); })) {
          const auto resident = ResidentBytes();
          if (!resident || !release.Due(*resident)) continue;
          ReleaseFreedHeap();
          if (const auto after = ResidentBytes()) release.Released(*after);
        }
      }) {}

}  // namespace shell
