#pragma once
#include <ostream>
#include <span>
#include <string>

#include "types/key_table.hpp"

namespace ui {

// Exit statuses of `keldrane check`.
inline constexpr int kCheckComplete = 0;  // no file lacks a key
inline constexpr int kCheckGaps = 1;      // some file lacks a key
inline constexpr int kCheckFailed = 2;    // bad usage, or the folder could not be read

inline constexpr std::string_view kCheckUsage = "usage: keldrane check [--json] FOLDER";

// `keldrane check [--json] FOLDER`, given the arguments after "check": writes the report to
// `out` and answers the exit status. Bad usage is told on `err`; a folder that cannot be read
// is told by the dated line that every failed load writes to standard error.
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// One line per file, "fr_FR.js: 15 missing" or "fr_FR.js: complete", followed by why the file
// was read as text when it was, then each missing key on a line of its own, indented by two.
std::string CheckText(const types::KeyTable& table);

// {"keys":<rows>,"files":[{"name","read","reason" (text only),"missing":[keys]}]}, one line.
std::string CheckJson(const types::KeyTable& table);

int CheckStatus(const types::KeyTable& table);

}  // namespace ui
