#pragma once
// The program's own options, read after `keldrane check` has had its turn (ui/check.hpp).
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ui {

inline constexpr std::string_view kUsage =
    "usage: keldrane [FOLDER]\n"
    "       keldrane check [--json] FOLDER\n"
    "       keldrane --help | --version\n";

// Exit status of a command line the program does not understand.
inline constexpr int kUsageError = 2;

// The window to open, and the folder to load in it when one was given.
struct OpenWindow {
  std::optional<std::string> folder;
};

// Reads `args` (those after the program's name): the window to open, or, for --help, --version
// and mistakes, the exit status of the answer already written to `out` (help, version) or to
// `err` (what was wrong, then the usage). "--" ends the options, so a folder named like one
// can follow it.
std::variant<OpenWindow, int> ReadCommandLine(std::span<const std::string> args, std::string_view version,
                                              std::ostream& out, std::ostream& err);

}  // namespace ui
