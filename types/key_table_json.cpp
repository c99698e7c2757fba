#include "types/key_table.hpp"

#include <charconv>

#include "types/json_string.hpp"

namespace types {
namespace {

void AppendIndex(std::string& out, std::size_t index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  out.append(digits, end);
}

}  // namespace

std::string_view ReadName(FileRead read) { return read == FileRead::kObject ? "object" : "text"; }

std::string ToJsonText(const KeyTable& table, std::string_view folder) {
  std::size_t size = 64 + folder.size();
  for (const KeyRow& row : table.rows) size += row.key.size() + row.text.size() + 6;
  for (const FileColumn& file : table.files) size += file.name.size() + file.reason.size() + 64 + 7 * file.missing.size();
  std::string out;
  out.reserve(size + size / 32);

  out.push_back('{');
  if (!folder.empty()) {
    out.append("\"folder\":");
    AppendJsonString(out, folder);
    out.push_back(',');
  }
  out.append("\"keys\":[");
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
    out.append(",\"read\":\"").append(ReadName(file.read)).push_back('"');
    if (file.read == FileRead::kText) {
      out.append(",\"reason\":");
      AppendDecodedJsonString(out, file.reason);
    }
    out.append(",\"missing\":[");
    for (std::size_t m = 0; m < file.missing.size(); ++m) {
      if (m != 0) out.push_back(',');
      AppendIndex(out, file.missing[m]);
    }
    out.append("]}");
  }
  out.append("]}");
  return out;
}

}  // namespace types
