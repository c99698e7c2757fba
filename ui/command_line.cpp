#include "ui/command_line.hpp"

namespace ui {
namespace {

constexpr std::string_view kHelp =
    "\n"
    "Opens the window, with the language files of FOLDER loaded when it is given.\n"
    "\n"
    "  check      print the keys that each language file of FOLDER lacks, without a window:\n"
    "             the leaves of the source file (en_US, else en-US, else en), by their paths,\n"
    "             and what is wrong with the texts it has (placeholders, ICU messages, tags,\n"
    "             empty texts, spaces at either end, texts left as the source has them);\n"
    "             exits 0 when nothing fails it, 1 when something does or a file cannot be\n"
    "             read, 2 when FOLDER or its source cannot be read\n"
    "    --json            print one JSON object instead, {\"error\"} when the check fails\n"
    "    --source CODE     the source file, by language code (de_DE) or file name\n"
    "    --fail-on KINDS   what fails the check, from missing, placeholder, icu, tag, empty,\n"
    "                      spaces, identical, comma-separated, or none (default:\n"
    "                      missing,placeholder,icu,tag,empty)\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

}  // namespace

Command ReadCommandLine(std::span<const std::string> args) {
  OpenWindow window;
  bool options_ended = false;
  for (const std::string& arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && arg.starts_with('-')) {
      if (arg == "--help" || arg == "-h") return ShowHelp{};
      if (arg == "--version") return ShowVersion{};
      return UsageMistake{"unknown option " + arg};
    }
    if (window.folder) return UsageMistake{"one folder at most, not also " + arg};
    if (arg.empty()) return UsageMistake{"the folder is empty"};
    window.folder = arg;
  }
  return window;
}

std::optional<int> AnswerWithoutWindow(const Command& command, std::string_view version, std::ostream& out,
                                       std::ostream& err) {
  if (std::holds_alternative<ShowHelp>(command)) {
    out << kUsage << kHelp;
    return 0;
  }
  if (std::holds_alternative<ShowVersion>(command)) {
    out << "keldrane " << version << "\n";
    return 0;
  }
  if (const auto* mistake = std::get_if<UsageMistake>(&command)) {
    err << "keldrane: " << mistake->text << "\n" << kUsage;
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace ui
