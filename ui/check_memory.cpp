#include "ui/check_memory.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace ui {
namespace {

// A check holds a whole folder's text at once, tens of megabytes, first touched page by page:
// in a virtual machine those faults cost more than the reading. On huge pages a 10 x 100,000
// folder takes thousands of faults fewer and half the processor time. Threads get heaps of
// their own otherwise, whose pages are small and fresh for every file's rows; a block given
// back is fresh again, zeroed by the system, when the next file asks for it.
constexpr std::size_t kHeapReserve = std::size_t{256} << 20;  // untouched room costs nothing
constexpr int kLargestHeapBlock = 32 << 20;                   // the allocator takes no more
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Grows the heap by kHeapReserve at once and asks for huge pages over what it grew by: the
// allocator asks the system for more only past the reserve.
void GrowHeapOnHugePages() {
  const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  // Larger than the heap's free room this early, so that the allocator grows it, with the pad
  // after it; still small enough to come from the heap.
  auto* grow = static_cast<volatile char*>(std::malloc(kLargestHeapBlock / 2));
  const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  if (before != static_cast<std::uintptr_t>(-1) && after > before) {
    // Only whole huge pages can be one: the rest keeps small ones.
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = after & ~(kHugePage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  // Used, so that the compiler cannot leave the block (and the growth) out.
  if (grow != nullptr) grow[0] = 0;
  std::free(const_cast<char*>(grow));
}

}  // namespace

void PrepareMemoryForCheck() {
  if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
  ::mallopt(M_ARENA_MAX, 1);
  ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapReserve * 2));
  ::mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
  GrowHeapOnHugePages();
}

}  // namespace ui
