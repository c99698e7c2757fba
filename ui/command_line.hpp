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
    "       keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER\n"
    "       keldrane --help | --version\n";

// Exit status of a command line the program does not understand.
inline constexpr int kUsageError = 2;

// The window to open, and the folder to load in it when one was given.
struct OpenWindow {
  std::optional<std::string> folder;
};
struct ShowHelp {};
struct ShowVersion {};
// What is wrong with the command line: "unknown option --x".
struct UsageMistake {
  std::string text;
};
using Command = std::variant<OpenWindow, ShowHelp, ShowVersion, UsageMistake>;

// What `args` (those after the program's name) ask for. The first option decides; "--" ends the
// options, so that a folder named like one can follow it.
Command ReadCommandLine(std::span<const std::string> args);

// Answers a command that needs no window: help and version on `out`, a mistake and the usage on
// `err`, with the exit status. Nothing for OpenWindow.
std::optional<int> AnswerWithoutWindow(const Command& command, std::string_view version, std::ostream& out,
                                       std::ostream& err);

}  // namespace ui
