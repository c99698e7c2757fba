/*
 * Writes a KeyTable as one compact JSON text, straight into a string. ToJsonText first sums a size
 * estimate to reserve from, then appends the members in a fixed order, placing commas by the loop
 * index. Row numbers in missing, problems and meant are positions in the keys and texts arrays, so
 * they hold only for the order of table.rows as it is written here. Keys, texts and problem
 * reasons go through AppendDecodedJsonString, names, paths and file reasons through
 * AppendJsonString; swapping the two changes how a lone surrogate comes out.
 */
#include "types/key_table.hpp"

#include <charconv>
#include <map>
#include <utility>

#include "types/json_string.hpp"

namespace types {
namespace {

// The largest 64-bit value has 20 digits, so 24 characters leave to_chars no way to run out of
// room. It writes no terminating NUL, which is why the digits are appended as a range.
void AppendIndex(std::string& out, std::size_t index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  out.append(digits, end);
}

// A file's problems by columns: each problem's row and the index of its kind and reason among
// the distinct ones, written once each. Most of a file's problems say one of a few things ("reads
// the same as en_US"), and the page builds each of those once too.
void AppendProblems(std::string& out, const std::vector<Problem>& problems) {
  // The views in this map and the pointers in distinct refer to elements of problems, so the loop
  // has to take each one by reference and the vector must stay unchanged until the last append.
  std::map<std::pair<std::string_view, std::string_view>, std::size_t> index;
  std::vector<const Problem*> distinct;
  std::vector<std::size_t> found;
  found.reserve(problems.size());
  for (const Problem& problem : problems) {
    // The size of distinct is the index a new pair would get; a pair seen before keeps its first
    // one. Pairs A, B, A thus give found 0, 1, 0 and two entries in distinct.
    const auto [at, added] = index.try_emplace({problem.kind, problem.reason}, distinct.size());
    if (added) distinct.push_back(&problem);
    found.push_back(at->second);
  }
  out.append(",\"problems\":{\"rows\":[");
  for (std::size_t i = 0; i < problems.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendIndex(out, problems[i].row);
  }
  out.append("],\"found\":[");
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendIndex(out, found[i]);
  }
  out.append("],\"distinct\":[");
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (i != 0) out.push_back(',');
    out.append("{\"kind\":");
    AppendJsonString(out, distinct[i]->kind);
    out.append(",\"reason\":");
    AppendDecodedJsonString(out, distinct[i]->reason);
    out.push_back('}');
  }
  out.append("]}");
}

}  // namespace

std::string_view ReadName(FileRead read) { return read == FileRead::kObject ? "object" : "error"; }

std::string_view NoteKind(const EntryNote& note) { return note.leftover ? "leftover" : "unread"; }

std::string ToJsonText(const KeyTable& table, std::string_view folder) {
  // An estimate to avoid regrowth, not a limit: the string still grows if escapes need more. A
  // row's 6 covers two pairs of quotes and two commas, a file name counts twice as it appears
  // under both files and languages, and 7 per index fits six digits and a comma.
  std::size_t size = 128 + folder.size() + table.source.size();
  for (const KeyRow& row : table.rows) size += row.key.size() + row.text.size() + 6;
  for (const FileColumn& file : table.files) {
    size += 2 * file.name.size() + file.code.size() + file.reason.size() + file.link.size() + 64 + 7 * file.missing.size();
    // Each problem's row and index; its kind and reason at most once.
    for (const Problem& problem : file.problems) size += problem.kind.size() + problem.reason.size() + 16;
    size += 7 * file.meant.size();
  }
  for (const EntryNote& note : table.notes) size += note.name.size() + note.reason.size() + 48;
  for (const std::string& other : table.others) size += other.size() + 3;
  std::string out;
  out.reserve(size + size / 32);

  out.push_back('{');
  if (!folder.empty()) {
    out.append("\"folder\":");
    AppendJsonString(out, folder);
    out.push_back(',');
  }
  out.append("\"source\":");
  AppendJsonString(out, table.source);
  out.append(",\"nested\":").append(table.nested ? "true" : "false");
  out.append(",\"keys\":[");
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendDecodedJsonString(out, table.rows[i].key);
  }
  out.append("],\"texts\":[");
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendDecodedJsonString(out, table.rows[i].text);
  }
  out.append("],\"files\":[");
  for (std::size_t i = 0; i < table.files.size(); ++i) {
    const FileColumn& file = table.files[i];
    if (i != 0) out.push_back(',');
    out.append("{\"name\":");
    AppendJsonString(out, file.name);
    out.append(",\"code\":");
    AppendJsonString(out, file.code);
    if (!file.link.empty()) {
      out.append(",\"link\":");
      AppendJsonString(out, file.link);
    }
    out.append(",\"read\":\"").append(ReadName(file.read)).push_back('"');
    // A file in error ends here with its reason, so missing, problems and meant are left out even
    // if they hold something.
    if (file.read == FileRead::kError) {
      out.append(",\"reason\":");
      AppendJsonString(out, file.reason);
      out.push_back('}');
      continue;
    }
    out.append(",\"missing\":[");
    for (std::size_t m = 0; m < file.missing.size(); ++m) {
      if (m != 0) out.push_back(',');
      AppendIndex(out, file.missing[m]);
    }
    out.push_back(']');
    if (!file.problems.empty()) AppendProblems(out, file.problems);
    if (!file.meant.empty()) {
      out.append(",\"meant\":[");
      for (std::size_t m = 0; m < file.meant.size(); ++m) {
        if (m != 0) out.push_back(',');
        AppendIndex(out, file.meant[m]);
      }
      out.push_back(']');
    }
    out.push_back('}');
  }
  out.append("],\"languages\":[");
  // Files that could not be read are listed here too.
  for (std::size_t i = 0; i < table.files.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendJsonString(out, table.files[i].name);
  }
  out.append("],\"others\":[");
  for (std::size_t i = 0; i < table.others.size(); ++i) {
    if (i != 0) out.push_back(',');
    AppendJsonString(out, table.others[i]);
  }
  out.push_back(']');
  if (!table.notes.empty()) {
    out.append(",\"notes\":[");
    for (std::size_t i = 0; i < table.notes.size(); ++i) {
      if (i != 0) out.push_back(',');
      out.append("{\"name\":");
      AppendJsonString(out, table.notes[i].name);
      out.append(",\"reason\":");
      AppendJsonString(out, table.notes[i].reason);
      out.append(",\"kind\":\"").append(NoteKind(table.notes[i])).append("\"}");
    }
    out.push_back(']');
  }
  out.push_back('}');
  return out;
}

}  // namespace types
