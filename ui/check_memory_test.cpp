#include "ui/check_memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Whether some part of the heap asks for transparent huge pages ("hg" among its flags).
bool HeapAsksForHugePages() {
  std::ifstream maps("/proc/self/smaps");
  bool in_heap = false;
  for (std::string line; std::getline(maps, line);) {
    // A mapping's first line starts with its range, "55d0c1e00000-55d0d1e00000 rw-p ...".
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      in_heap = line.ends_with("[heap]");
    } else if (in_heap && line.starts_with("VmFlags:") && line.find(" hg") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Each case runs in a child of its own: the allocator's settings hold for the whole process.
struct Case {
  const char* name;
  const char* tunables;  // the user's own allocator settings, or none
  bool huge;             // whether the heap then asks for huge pages
};

class PrepareMemoryForCheckTest : public testing::TestWithParam<Case> {};

TEST_P(PrepareMemoryForCheckTest, GrowsTheHeapOnHugePagesUnlessTheUserChoseSettings) {
  const Case c = GetParam();
  EXPECT_EXIT(
      {
        if (c.tunables != nullptr) ::setenv("GLIBC_TUNABLES", c.tunables, 1);
        else ::unsetenv("GLIBC_TUNABLES");
        ui::PrepareMemoryForCheck();
        std::exit(HeapAsksForHugePages() == c.huge ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Settings, PrepareMemoryForCheckTest,
                         testing::Values(Case{"ours", nullptr, true},
                                         Case{"the_users", "glibc.malloc.arena_max=2", false}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
