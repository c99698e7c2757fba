#include "ui/check.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "functions/key_table.hpp"
#include "functions/language_file.hpp"
#include "functions/on_workers.hpp"
#include "functions/translation_checks.hpp"
#include "types/json_string.hpp"
#include "types/utf8.hpp"

namespace ui {
namespace {

using types::FileColumn;
using types::FileRead;

// A segment that would not read back from its line as it is (empty, with a line break or
// other control character, space at either end, a lone surrogate) is written as its JSON
// string, which the path text reader takes as the same segment.
bool NeedsQuotes(std::string_view segment) {
  if (segment.empty() || segment.front() == ' ' || segment.back() == ' ') return true;
  for (std::size_t at = 0; at < segment.size();) {
    const auto byte = static_cast<unsigned char>(segment[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    const std::size_t length = types::Utf8SequenceLength(segment, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

// Whether some segment of the path text might need its quotes: a space, a control character
// or a byte of a longer sequence anywhere. Most keys have none and go out as they are.
bool MightNeedQuotes(std::string_view key) {
  return std::any_of(key.begin(), key.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F;
  });
}

void AppendPathLine(std::string& out, std::string_view key) {
  if (!MightNeedQuotes(key)) {
    out.append(key);
    return;
  }
  const auto path = functions::ParsePathText(key);
  if (!path) {
    out.append(key);
    return;
  }
  std::string line;
  for (const std::string& segment : *path) {
    if (NeedsQuotes(segment)) {
      if (!line.empty()) line.push_back('.');
      types::AppendDecodedJsonString(line, segment);
    } else {
      functions::AppendPathSegment(line, segment);
    }
  }
  out.append(line);
}

void AppendCount(std::string& out, std::size_t count) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

// The segments of a path text as a JSON list; a text that is no path (which the table never
// holds) as a list of itself.
void AppendSegments(std::string& out, std::string_view key) {
  out.push_back('[');
  const auto path = functions::ParsePathText(key);
  if (!path) {
    types::AppendDecodedJsonString(out, key);
  } else {
    for (std::size_t i = 0; i < path->size(); ++i) {
      if (i != 0) out.push_back(',');
      types::AppendDecodedJsonString(out, (*path)[i]);
    }
  }
  out.push_back(']');
}

constexpr std::string_view kMissingKind = "missing";
constexpr std::string_view kFailKinds = "none, or some of missing, placeholder, icu, tag, empty, spaces, identical";

// "missing,placeholder": the kinds that fail the check; "none" fails it only for files that
// cannot be read.
std::expected<FailOn, std::string> ReadFailOn(std::string_view list) {
  FailOn kinds;
  if (list == "none") return kinds;
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view kind = list.substr(at, comma - at);
    if (kind != kMissingKind && !functions::FindingKindOfName(kind)) {
      return std::unexpected("--fail-on: unknown kind \"" + std::string(kind) + "\"; it takes " + std::string(kFailKinds));
    }
    kinds.emplace(kind);
    at = comma + 1;
  }
  return kinds;
}

// The rows of a file with a problem.
std::size_t RowsToCheck(const FileColumn& file) {
  std::size_t rows = 0;
  for (std::size_t i = 0; i < file.problems.size(); ++i) {
    if (i == 0 || file.problems[i].row != file.problems[i - 1].row) ++rows;
  }
  return rows;
}

// What the command line asks for.
struct CheckRequest {
  bool json = false;
  FailOn fail_on = DefaultFailOn();
  std::optional<std::string> source;
  std::optional<std::string> folder;
  std::optional<std::string> mistake;  // "unknown option --yaml", or the usage alone
};

CheckRequest ReadRequest(std::span<const std::string> args) {
  CheckRequest request;
  const auto mistake = [&](std::string text) {
    if (!request.mistake) request.mistake = std::move(text);
  };
  bool options_done = false;
  // Read to the end even after a mistake, so that --json anywhere still gets its object.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && arg == "--json") {
      request.json = true;
    } else if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--source") {
      if (i + 1 == args.size()) {
        mistake("--source needs a language code or file name");
      } else {
        request.source = args[++i];
      }
    } else if (!options_done && arg.starts_with("--source=")) {
      request.source = arg.substr(9);
    } else if (!options_done && (arg == "--fail-on" || arg.starts_with("--fail-on="))) {
      if (arg == "--fail-on" && i + 1 == args.size()) {
        mistake("--fail-on needs kinds: " + std::string(kFailKinds));
      } else if (auto kinds = ReadFailOn(arg == "--fail-on" ? args[++i] : arg.substr(10))) {
        request.fail_on = std::move(*kinds);
      } else {
        mistake(std::move(kinds.error()));
      }
    } else if (!options_done && arg.starts_with("-") && arg != "-") {
      mistake("unknown option " + arg);
    } else if (request.folder) {
      mistake("");
    } else {
      request.folder = arg;
    }
  }
  if (!request.folder) mistake("");
  if (request.source && request.source->empty()) mistake("--source needs a language code or file name");
  return request;
}

bool Write(std::ostream& out, std::ostream& err, const std::string& text) {
  if (out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) return true;
  err << "keldrane check: the report could not be written\n";
  return false;
}

// Below this many lines a report is written on one thread: a thread costs more than it saves.
constexpr std::size_t kLinesWrittenAtOnce = 5000;

// Each file's part of a report, by `append(out, file)`, joined in the files' order. A large
// table's parts are written on every core, each into a text of its own.
template <typename Append>
std::string FilesReport(const types::KeyTable& table, std::string out, Append&& append) {
  std::size_t lines = 0;
  for (const FileColumn& file : table.files) lines += file.missing.size() + file.problems.size();
  if (lines < kLinesWrittenAtOnce || table.files.size() < 2) {
    for (const FileColumn& file : table.files) append(out, file);
    return out;
  }
  std::vector<std::string> parts(table.files.size());
  functions::OnWorkers(parts.size(), [&](std::size_t i) { append(parts[i], table.files[i]); });
  std::size_t size = out.size();
  for (const std::string& part : parts) size += part.size();
  out.reserve(size);
  for (const std::string& part : parts) out.append(part);
  return out;
}

void AppendFileText(std::string& out, const types::KeyTable& table, const FileColumn& file) {
  out.append(types::ToValidUtf8(file.name)).append(": ");
  if (file.read == FileRead::kError) {
    out.append("cannot be read: ").append(types::ToValidUtf8(file.reason)).push_back('\n');
    return;
  }
  const std::size_t to_check = RowsToCheck(file);
  if (file.missing.empty() && to_check == 0) {
    out.append("complete\n");
    return;
  }
  if (!file.missing.empty()) {
    AppendCount(out, file.missing.size());
    out.append(" missing");
    if (to_check != 0) out.append(", ");
  }
  if (to_check != 0) {
    AppendCount(out, to_check);
    out.append(" to check");
  }
  out.push_back('\n');
  for (const std::size_t row : file.missing) {
    out.append("  ");
    AppendPathLine(out, table.rows[row].key);
    out.push_back('\n');
  }
  for (const types::Problem& problem : file.problems) {
    out.append("  ");
    AppendPathLine(out, table.rows[problem.row].key);
    out.append(" [").append(problem.kind).append("] ");
    // A reason quotes the text, which may break a line.
    for (const char c : problem.reason) {
      if (c == '\n') {
        out.append("\\n");
      } else if (c != '\r') {
        out.push_back(c);
      }
    }
    out.push_back('\n');
  }
}


void AppendFileJson(std::string& out, const types::KeyTable& table, const FileColumn& file) {
  out.append("{\"name\":");
  types::AppendJsonString(out, file.name);
  if (!file.link.empty()) {
    out.append(",\"link\":");
    types::AppendJsonString(out, file.link);
  }
  out.append(",\"read\":\"").append(types::ReadName(file.read)).push_back('"');
  if (file.read == FileRead::kError) {
    out.append(",\"reason\":");
    types::AppendJsonString(out, file.reason);
    out.push_back('}');
    return;
  }
  out.append(",\"missing\":[");
  for (std::size_t i = 0; i < file.missing.size(); ++i) {
    if (i != 0) out.push_back(',');
    types::AppendDecodedJsonString(out, table.rows[file.missing[i]].key);
  }
  out.append("],\"missingPaths\":[");
  for (std::size_t i = 0; i < file.missing.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendSegments(out, table.rows[file.missing[i]].key);
  }
  out.append("],\"findings\":[");
  for (const types::Problem& problem : file.problems) {
    if (&problem != &file.problems.front()) out.push_back(',');
    out.append("{\"path\":");
    types::AppendDecodedJsonString(out, table.rows[problem.row].key);
    out.append(",\"kind\":");
    types::AppendJsonString(out, problem.kind);
    out.append(",\"reason\":");
    types::AppendDecodedJsonString(out, problem.reason);
    out.push_back('}');
  }
  out.append("]}");
}

}  // namespace

FailOn DefaultFailOn() {
  FailOn kinds{std::string(kMissingKind)};
  for (const functions::FindingKind kind : functions::kFindingKinds) {
    if (functions::IsHardFinding(kind)) kinds.emplace(functions::FindingKindName(kind));
  }
  return kinds;
}

int CheckStatus(const types::KeyTable& table, const FailOn& fail_on) {
  const bool missing = fail_on.contains(kMissingKind);
  const bool gaps = std::any_of(table.files.begin(), table.files.end(), [&](const FileColumn& file) {
    if (file.read == FileRead::kError || (missing && !file.missing.empty())) return true;
    return std::ranges::any_of(file.problems, [&](const types::Problem& problem) { return fail_on.contains(problem.kind); });
  });
  // A language named by a file that cannot be read is as much a gap as one that cannot be
  // parsed; a copy left over says nothing of the languages.
  const bool unread = std::any_of(table.notes.begin(), table.notes.end(),
                                  [](const types::EntryNote& note) { return !note.leftover; });
  return gaps || unread ? kCheckGaps : kCheckComplete;
}

std::string CheckText(const types::KeyTable& table) {
  std::string out = FilesReport(table, std::string(), [&](std::string& part, const FileColumn& file) {
    AppendFileText(part, table, file);
  });
  for (const types::EntryNote& note : table.notes) {
    out.append(types::ToValidUtf8(note.name)).append(": ").append(types::ToValidUtf8(note.reason)).push_back('\n');
  }
  if (!table.others.empty()) {
    out.append("not language files: ");
    for (const std::string& other : table.others) {
      if (&other != &table.others.front()) out.append(", ");
      out.append(types::ToValidUtf8(other));
    }
    out.push_back('\n');
  }
  return out;
}

std::string CheckJson(const types::KeyTable& table) {
  std::string out = "{\"keys\":";
  AppendCount(out, table.rows.size());
  out.append(",\"source\":");
  types::AppendJsonString(out, table.source);
  out.append(",\"files\":[");
  out = FilesReport(table, std::move(out), [&](std::string& part, const FileColumn& file) {
    if (&file != &table.files.front()) part.push_back(',');
    AppendFileJson(part, table, file);
  });
  out.append("],\"others\":[");
  for (const std::string& other : table.others) {
    if (&other != &table.others.front()) out.push_back(',');
    types::AppendJsonString(out, other);
  }
  out.push_back(']');
  if (!table.notes.empty()) {
    out.append(",\"notes\":[");
    for (const types::EntryNote& note : table.notes) {
      if (&note != &table.notes.front()) out.push_back(',');
      out.append("{\"name\":");
      types::AppendJsonString(out, note.name);
      out.append(",\"reason\":");
      types::AppendJsonString(out, note.reason);
      out.append(",\"kind\":\"").append(types::NoteKind(note)).append("\"}");
    }
    out.push_back(']');
  }
  out.append("}\n");
  return out;
}

std::string CheckErrorJson(std::string_view reason) {
  std::string out = "{\"error\":";
  types::AppendJsonString(out, reason);
  out.append("}\n");
  return out;
}

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::optional<types::KeyTable> kept;
  return RunCheck(args, out, err, kept);
}

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err,
             std::optional<types::KeyTable>& kept) {
  const CheckRequest request = ReadRequest(args);
  if (request.mistake) {
    const std::string& mistake = *request.mistake;
    if (!mistake.empty()) err << "keldrane check: " << mistake << "\n";
    err << kCheckUsage << "\n";
    if (request.json) Write(out, err, CheckErrorJson(mistake.empty() ? kCheckUsage : std::string_view(mistake)));
    return kCheckFailed;
  }

  // A failure is told on standard error by the load itself.
  auto read = functions::ReadKeyTable(*request.folder, {.wanted = request.source.value_or("")});
  if (!read) {
    if (request.json) Write(out, err, CheckErrorJson(read.error().text));
    return kCheckFailed;
  }
  const types::KeyTable& table = kept.emplace(std::move(*read));
  if (!Write(out, err, request.json ? CheckJson(table) : CheckText(table))) return kCheckFailed;
  return CheckStatus(table, request.fail_on);
}

}  // namespace ui
