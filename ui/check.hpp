#pragma once
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include "types/key_table.hpp"

namespace ui {

// Exit statuses of `keldrane check`.
inline constexpr int kCheckComplete = 0;  // every language file read, and none lacks a key
inline constexpr int kCheckGaps = 1;      // some file lacks a key, or cannot be read (also an entry
                                          // named like one that holds no file to read)
inline constexpr int kCheckFailed = 2;    // bad usage, or the folder or its source could not be read

inline constexpr std::string_view kCheckUsage =
    "usage: keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER";

// What makes a check fail: "missing" and the kinds of problems ("placeholder", "icu", "tag",
// "empty", "spaces", "identical"). A file that cannot be read fails it whatever is chosen.
using FailOn = std::set<std::string, std::less<>>;
// Missing keys and the problems that break a page; the soft ones (spaces, identical) are told.
FailOn DefaultFailOn();

// `keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER`, given the arguments after "check": writes
// the report to `out` and answers the exit status. Bad usage is told on `err`; a folder or
// source that cannot be read is told by the dated line that every failed load writes to
// standard error. With --json, `out` gets one object whatever happens: the report, or
// {"error":"<reason>"}.
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err);
// The same, the table that was read left in `kept` rather than freed: a process that ends right
// after hands its memory back at once, where a large table freed row by row takes milliseconds.
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err,
             std::optional<types::KeyTable>& kept);

// One line per language file: "fr_FR.js: 15 missing, 2 to check" followed by each missing path
// text on a line of its own, indented by two, then each problem of its texts, "  home.title
// [placeholder] lacks {name}, which en_US has"; "fr_FR.js: complete"; or "fr_FR.ts: cannot be
// read: <reason>". Then a line for each entry the table names instead of reading, "it_IT.js: a
// symbolic link to /x/it.js, which does not exist", and, when the folder holds any, "not
// language files: README.md, index.js".
std::string CheckText(const types::KeyTable& table);

// {"keys":<rows>,"source":"en_US.js","files":[{"name","read":"object","missing":[path texts],
// "missingPaths":[[segments]],"findings":[{"path","kind","reason"}]},{"name","read":"error","reason"}],"others":[names]}, one line; a
// file reached through a link out of the folder also has "link", and entries named instead of
// read follow as "notes":[{"name","reason","kind":"unread"|"leftover"}] when there are any.
std::string CheckJson(const types::KeyTable& table);

// {"error":"<reason>"}, one line.
std::string CheckErrorJson(std::string_view reason);

int CheckStatus(const types::KeyTable& table, const FailOn& fail_on = DefaultFailOn());

}  // namespace ui
