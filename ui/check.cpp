#include "ui/check.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "functions/key_table.hpp"
#include "types/json_string.hpp"
#include "types/utf8.hpp"

namespace ui {
namespace {

// A key that would not read back from its line as it is (empty, with a line break or other
// control character, space at either end, a lone surrogate, or one that starts with a quote
// and so looks written as JSON) is written as its JSON string.
bool NeedsQuotes(std::string_view key) {
  if (key.empty() || key.front() == '"' || key.front() == ' ' || key.back() == ' ') return true;
  for (std::size_t at = 0; at < key.size();) {
    const auto byte = static_cast<unsigned char>(key[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    const std::size_t length = types::Utf8SequenceLength(key, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

void AppendCount(std::string& out, std::size_t count) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

}  // namespace

int CheckStatus(const types::KeyTable& table) {
  const bool gaps = std::any_of(table.files.begin(), table.files.end(),
                                [](const types::FileColumn& file) { return !file.missing.empty(); });
  return gaps ? kCheckGaps : kCheckComplete;
}

std::string CheckText(const types::KeyTable& table) {
  std::string out;
  for (const types::FileColumn& file : table.files) {
    out.append(types::ToValidUtf8(file.name)).append(": ");
    if (file.missing.empty()) {
      out.append("complete");
    } else {
      AppendCount(out, file.missing.size());
      out.append(" missing");
    }
    if (file.read == types::FileRead::kText) out.append(" (read as text: ").append(file.reason).push_back(')');
    out.push_back('\n');
    for (const std::size_t row : file.missing) {
      const std::string& key = table.rows[row].key;
      out.append("  ");
      if (NeedsQuotes(key)) {
        types::AppendDecodedJsonString(out, key);
      } else {
        out.append(key);
      }
      out.push_back('\n');
    }
  }
  return out;
}

std::string CheckJson(const types::KeyTable& table) {
  std::string out = "{\"keys\":";
  AppendCount(out, table.rows.size());
  out.append(",\"files\":[");
  for (const types::FileColumn& file : table.files) {
    if (&file != &table.files.front()) out.push_back(',');
    out.append("{\"name\":");
    types::AppendJsonString(out, file.name);
    out.append(",\"read\":\"").append(types::ReadName(file.read)).push_back('"');
    if (file.read == types::FileRead::kText) {
      out.append(",\"reason\":");
      types::AppendDecodedJsonString(out, file.reason);
    }
    out.append(",\"missing\":[");
    for (std::size_t i = 0; i < file.missing.size(); ++i) {
      if (i != 0) out.push_back(',');
      const std::size_t row = file.missing[i];
      types::AppendDecodedJsonString(out, table.rows[row].key);
    }
    out.append("]}");
  }
  out.append("]}\n");
  return out;
}

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  bool json = false;
  bool options_done = false;
  std::optional<std::string> folder;
  for (const std::string& arg : args) {
    if (!options_done && arg == "--json") {
      json = true;
    } else if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.starts_with("-") && arg != "-") {
      err << "keldrane check: unknown option " << arg << "\n" << kCheckUsage << "\n";
      return kCheckFailed;
    } else if (folder) {
      err << kCheckUsage << "\n";
      return kCheckFailed;
    } else {
      folder = arg;
    }
  }
  if (!folder) {
    err << kCheckUsage << "\n";
    return kCheckFailed;
  }

  const auto table = functions::ReadKeyTable(*folder);
  if (!table) return kCheckFailed;
  const std::string report = json ? CheckJson(*table) : CheckText(*table);
  if (!out.write(report.data(), static_cast<std::streamsize>(report.size())).flush()) {
    err << "keldrane check: the report could not be written\n";
    return kCheckFailed;
  }
  return CheckStatus(*table);
}

}  // namespace ui
