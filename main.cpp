#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/check.hpp"
#include "ui/recovery.hpp"
#include "ui/command_line.hpp"
#include "window_module.hpp"

namespace {

// A check holds a whole folder's text at once, tens of megabytes, first touched page by page:
// in a virtual machine those faults cost more than the reading. With the allocator asking for
// transparent huge pages and keeping large blocks in its heaps, a 40 x 10,000 folder takes
// about 5,000 fewer faults and 75 ms less CPU. Threads get heaps of their own otherwise, whose
// pages are small and fresh for every file's rows: with one heap for all of them a 10 x
// 100,000 folder takes about 5,000 faults fewer again and a third less CPU. The settings are
// read only when a process starts, so the check starts itself once more with them, unless the
// user chose their own.
constexpr const char* kCheckAllocatorSettings =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=67108864:glibc.malloc.arena_max=1";

void RestartWithCheckAllocatorSettings(char** argv) {
  if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
  if (::setenv("GLIBC_TUNABLES", kCheckAllocatorSettings, 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  ::unsetenv("GLIBC_TUNABLES");  // not restarted: check as we are
}

}  // namespace

int main(int argc, char** argv) {
  // The check is for terminals and CI: it answers before anything of the window is loaded, so
  // it needs no display.
  if (argc >= 2 && std::string_view(argv[1]) == "check") {
    RestartWithCheckAllocatorSettings(argv);
    ui::RecoverInterruptedWrites(std::cerr);
    const std::vector<std::string> args(argv + 2, argv + argc);
    return ui::RunCheck(args, std::cout, std::cerr);
  }

  // Help, the version and mistakes are answered here too, without a display.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = ui::AnswerWithoutWindow(ui::ReadCommandLine(args), KELDRANE_VERSION, std::cout, std::cerr)) {
    return *status;
  }

  // Before the window reads any file: a write that the last run left half done is put right.
  ui::RecoverInterruptedWrites(std::cerr);
  auto window = LoadWindow();
  if (!window) {
    std::cerr << "Error: " << window.error() << "\n";
    return 1;
  }
  return (*window)(argc, argv);
}
