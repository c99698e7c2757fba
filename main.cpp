#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/check.hpp"
#include "ui/check_memory.hpp"
#include "ui/recovery.hpp"
#include "ui/command_line.hpp"
#include "window_module.hpp"

int main(int argc, char** argv) {
  // The check is for terminals and CI: it answers before anything of the window is loaded, so
  // it needs no display.
  if (argc >= 2 && std::string_view(argv[1]) == "check") {
    ui::PrepareMemoryForCheck();
    ui::RecoverInterruptedWrites(std::cerr);
    const std::vector<std::string> args(argv + 2, argv + argc);
    std::optional<types::KeyTable> kept;
    const int status = ui::RunCheck(args, std::cout, std::cerr, kept);
    // Written out already; what the check read is freed by the process's end alone, at once.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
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
