#include "shell/heap_release.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace shell {
namespace {

constexpr std::size_t kMB = 1 << 20;

// One look of the process at itself: what it holds, whether a release is due, and what it holds
// after the release when one was made.
struct Look {
  std::size_t resident;
  bool due;
  std::optional<std::size_t> after = std::nullopt;
};

struct Case {
  const char* name;
  std::vector<Look> looks;
};

TEST(HeapRelease, ReleasesOnlyOnceTheProcessGrewByTheGivenBytes) {
  const std::vector<Case> cases = {
      {"the first look only takes the measure", {{500 * kMB, false}}},
      {"growth below the mark is left be", {{100 * kMB, false}, {100 * kMB, false}, {100 * kMB + 4 * kMB - 1, false}, {104 * kMB - 1, false}}},
      {"growth to the mark is released once it stops",
       {{100 * kMB, false}, {104 * kMB, false}, {104 * kMB, true}}},
      {"growth that goes on waits: a release would find nothing free",
       {{100 * kMB, false}, {110 * kMB, false}, {120 * kMB, false}, {120 * kMB + 1, true}}},
      {"a little more at the next look counts as stopped", {{100 * kMB, false}, {104 * kMB, false}, {104 * kMB + kMB / 2 - 1, true}}},
      {"growth counts from what the release left",
       {{100 * kMB, false}, {120 * kMB, false}, {120 * kMB, true, 102 * kMB}, {105 * kMB, false}, {106 * kMB, false}, {106 * kMB, true}}},
      {"a release that gave nothing back waits for growth again",
       {{100 * kMB, false}, {110 * kMB, false}, {110 * kMB, true, 110 * kMB}, {110 * kMB, false}, {113 * kMB, false}, {114 * kMB, false}, {114 * kMB, true}}},
      {"shrinking by itself lowers the measure",
       {{100 * kMB, false}, {90 * kMB, false}, {93 * kMB, false}, {94 * kMB, false}, {94 * kMB, true}}},
  };
  for (const auto& test : cases) {
    HeapRelease release(4 * kMB);
    for (std::size_t i = 0; i < test.looks.size(); ++i) {
      const Look& look = test.looks[i];
      EXPECT_EQ(release.Due(look.resident), look.due) << test.name << ", look " << i;
      if (look.after) release.Released(*look.after);
    }
  }
}

TEST(HeapRelease, ResidentBytesFollowsMemoryTouched) {
  const auto before = ResidentBytes();
  ASSERT_TRUE(before) << before.error();
  std::vector<char> touched(64 * kMB);
  std::memset(touched.data(), 1, touched.size());
  const auto after = ResidentBytes();
  ASSERT_TRUE(after) << after.error();
  EXPECT_GE(*after, *before + 48 * kMB);
  EXPECT_EQ(touched[touched.size() / 2], 1);
}

// 64 MB of blocks, all but every 32nd freed at once, so that no freed run reaches a heap's end and
// the allocator keeps them all however long they stay free. Made and freed on a thread of their
// own, as a call's are, so they lie in a heap of that thread's.
struct Fragmented {
  std::vector<void*> kept;
  std::size_t held = 0;  // resident once they were freed

  Fragmented() {
    constexpr std::size_t kBlock = 16 * 1024;
    constexpr std::size_t kBlocks = 4096;
    std::thread([this] {
      std::vector<void*> blocks(kBlocks);
      for (auto& block : blocks) {
        block = std::malloc(kBlock);
        std::memset(block, 1, kBlock);
      }
      for (std::size_t i = 0; i < kBlocks; ++i) {
        if (i % 32 == 0) kept.push_back(blocks[i]);
        else std::free(blocks[i]);
      }
      held = ResidentBytes().value_or(0);
    }).join();
  }
  ~Fragmented() {
    for (void* block : kept) std::free(block);
  }
};

TEST(HeapRelease, ReleaseGivesBackPagesFreedAmidBlocksInUse) {
  const Fragmented heap;
  ReleaseFreedHeap();
  const auto after = ResidentBytes();
  ASSERT_TRUE(after) << after.error();
  EXPECT_LE(*after + 32 * kMB, heap.held) << "held " << heap.held / kMB << " MB before the release, " << *after / kMB << " after";
}

TEST(HeapWatch, ReleasesOnItsOwnOnceTheProcessGrew) {
  // Each look finds the heap below grown by far more than an eighth of the mark while it is made,
  // and the release waits until it is done.
  const HeapWatch watch(std::chrono::milliseconds(200), 16 * kMB);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // its first look takes the measure
  const Fragmented heap;
  std::size_t resident = heap.held;
  for (int look = 0; look < 500 && resident + 32 * kMB > heap.held; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resident = ResidentBytes().value_or(heap.held);
  }
  EXPECT_LE(resident + 32 * kMB, heap.held) << "held " << heap.held / kMB << " MB, " << resident / kMB << " MB after five seconds";
}

TEST(HeapWatch, StopsWithoutWaitingForItsNextLook) {
  const auto started = std::chrono::steady_clock::now();
  { const HeapWatch watch(std::chrono::hours(1), 16 * kMB); }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

}  // namespace
}  // namespace shell
