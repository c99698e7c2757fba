#include "ui/command_line.hpp"

namespace ui {
namespace {

constexpr std::string_view kHelp =
    "\n"
    "Opens the window, with the language files of FOLDER loaded when it is given.\n"
    "\n"
    "  check      print the keys that each language file of FOLDER lacks, without a window;\n"
    "             exits 0 when none lacks one, 1 when some do, 2 when FOLDER cannot be read\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

int Mistake(std::ostream& err, std::string_view what, std::string_view arg) {
  err << "keldrane: " << what << arg << "\n" << kUsage;
  return kUsageError;
}

}  // namespace

std::variant<OpenWindow, int> ReadCommandLine(std::span<const std::string> args, std::string_view version,
                                              std::ostream& out, std::ostream& err) {
  OpenWindow window;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && arg.starts_with('-')) {
      if (arg == "--help" || arg == "-h") {
        out << kUsage << kHelp;
        return 0;
      }
      if (arg == "--version") {
        out << "keldrane " << version << "\n";
        return 0;
      }
      return Mistake(err, "unknown option ", arg);
    }
    if (window.folder) return Mistake(err, "one folder at most, not also ", arg);
    if (arg.empty()) return Mistake(err, "the folder is empty", "");
    window.folder = arg;
  }
  return window;
}

}  // namespace ui
