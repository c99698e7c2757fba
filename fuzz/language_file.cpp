// The language-file reader, on any bytes, as each syntax. A fault says where, within the file.
// A read file keeps the promises that editing builds on: every visited path text parses back to
// the keys that lead to the value and finds that value again; spans and object literals lie
// within the bytes, in order; an object's keys are settled as page script holds them; a text the
// reader offers for editing is a literal of its own quote that no other path reaches. A byte-order
// mark in front changes nothing but the offsets. As JSON, a file reads as the JSON5 reader reads
// it, since every JSON text is JSON5 as well, and both read it as JSON.parse does. The table's
// quick reading of plain files (ReadPlainLeaves) takes only files the reader reads, and tells
// the same rows, the same texts and the same missing rows as the reader's tree, and its scan of
// a text's bytes finds what a scan of one byte after another finds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "functions/json5.hpp"
#include "functions/json5_members.hpp"
#include "functions/key_table_rows.hpp"
#include "functions/language_file.hpp"
#include "functions/text_scan.hpp"
#include "fuzz/check.hpp"
#include "types/utf8.hpp"

using functions::FileSyntax;
using functions::KeyPath;
using functions::LanguageFile;
using functions::Value;
using functions::ValueKind;
namespace json5 = functions::json5;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// An upper bound of the lines a fault may name: every character that may end a line does.
std::size_t LineBreaks(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\r') ++count;
    if (bytes.substr(i, 3) == "\xE2\x80\xA8" || bytes.substr(i, 3) == "\xE2\x80\xA9") ++count;
  }
  return count;
}

struct Leaf {
  KeyPath path;
  const Value* value;
};

// Keys once each, array indexes first and ascending.
bool Settled(const Value& object) {
  std::set<std::string_view> seen;
  std::optional<std::uint32_t> last_index;
  bool past_indexes = false;
  for (const auto& member : object.members) {
    if (!seen.insert(member.key).second) return false;
    const auto index = json5::ArrayIndexOf(member.key);
    if (index) {
      if (past_indexes || (last_index && *index <= *last_index)) return false;
      last_index = index;
    } else {
      past_indexes = true;
    }
  }
  return true;
}

void Walk(const Value& object, KeyPath& path, std::vector<Leaf>& out) {
  FUZZ_CHECK(Settled(object));
  for (const auto& member : object.members) {
    FUZZ_CHECK(member.value != nullptr);
    FUZZ_CHECK(object.Find(member.key) == member.value);
    path.push_back(member.key);
    out.push_back({path, member.value});
    if (member.value->kind == ValueKind::kObject) Walk(*member.value, path, out);
    path.pop_back();
  }
}

void CheckValue(const Value& value, std::string_view bytes, const LanguageFile& file) {
  FUZZ_CHECK(value.begin <= value.end && value.end <= bytes.size());
  switch (value.kind) {
    case ValueKind::kText:
      FUZZ_CHECK(value.quote == '\'' || value.quote == '"' || value.quote == '`');
      break;
    case ValueKind::kNumber: {
      FUZZ_CHECK(!value.text.empty());
      if (value.text != "NaN" && value.text != "Infinity" && value.text != "-Infinity") {
        char* end = nullptr;
        std::strtod(value.text.c_str(), &end);
        FUZZ_CHECK(end == value.text.c_str() + value.text.size());
      }
      break;
    }
    case ValueKind::kBoolean: FUZZ_CHECK(value.text == "true" || value.text == "false"); break;
    case ValueKind::kNull: FUZZ_CHECK(value.text == "null"); break;
    case ValueKind::kObject:
      FUZZ_CHECK(value.literal >= -1 && value.literal < static_cast<int>(file.objects().size()));
      break;
    default: FUZZ_CHECK(value.members.empty()); break;
  }
  if (value.kind != ValueKind::kObject) FUZZ_CHECK(value.members.empty());
}

void CheckLiterals(const LanguageFile& file, std::string_view bytes) {
  for (const auto& literal : file.objects()) {
    FUZZ_CHECK(literal.open < literal.close && literal.close < bytes.size());
    FUZZ_CHECK(bytes[literal.open] == '{' && bytes[literal.close] == '}');
    std::size_t after = literal.open + 1;
    for (const auto& entry : literal.entries) {
      FUZZ_CHECK(after <= entry.begin);
      FUZZ_CHECK(entry.begin <= entry.value_begin && entry.value_begin < entry.value_end);
      FUZZ_CHECK(entry.value_end <= entry.end && entry.end <= literal.close);
      FUZZ_CHECK(entry.key_quote == 0 || entry.key_quote == '\'' || entry.key_quote == '"');
      if (entry.spread) FUZZ_CHECK(entry.key_quote == 0 && bytes[entry.begin] == '.');
      if (entry.key_quote != 0) FUZZ_CHECK(bytes[entry.begin] == entry.key_quote);
      after = entry.end;
    }
  }
}

// The leaves of a read file, visited, checked against the member walk.
std::vector<Leaf> CheckRead(const LanguageFile& file, std::string_view bytes, FileSyntax syntax) {
  FUZZ_CHECK(file.syntax() == syntax);
  FUZZ_CHECK(file.root().kind == ValueKind::kObject);
  CheckLiterals(file, bytes);

  std::vector<Leaf> walked;
  KeyPath path;
  Walk(file.root(), path, walked);
  std::size_t at = 0;
  std::map<const Value*, int> reached;
  file.Visit([&](std::string_view text, const Value& value) {
    FUZZ_CHECK(at < walked.size());
    const Leaf& leaf = walked[at++];
    FUZZ_CHECK(leaf.value == &value);
    FUZZ_CHECK(functions::PathText(leaf.path) == text);
    std::string built;
    for (const auto& segment : leaf.path) functions::AppendPathSegment(built, segment);
    FUZZ_CHECK(built == text);
    const auto parsed = functions::ParsePathText(text);
    FUZZ_CHECK(parsed.has_value() && *parsed == leaf.path);
    FUZZ_CHECK(file.Find(leaf.path) == &value);
    CheckValue(value, bytes, file);
    ++reached[&value];
    return true;
  });
  FUZZ_CHECK(at == walked.size());

  for (const auto& leaf : walked) {
    const Value& value = *leaf.value;
    if (file.EditRefusal(value)) continue;
    // An edit replaces these bytes: they must be the literal, and stand for this path alone.
    FUZZ_CHECK(value.kind == ValueKind::kText && value.through.empty());
    FUZZ_CHECK(value.end - value.begin >= 2);
    FUZZ_CHECK(bytes[value.begin] == value.quote && bytes[value.end - 1] == value.quote);
    FUZZ_CHECK(reached[&value] == 1);
    for (const auto& other : walked) {
      if (other.value != &value) FUZZ_CHECK(other.value->end <= value.begin || other.value->begin >= value.end ||
                                            (other.value->begin <= value.begin && other.value->end >= value.end &&
                                             other.value->kind == ValueKind::kObject));
    }
  }
  return walked;
}

bool SameLeaves(const std::vector<Leaf>& a, const std::vector<Leaf>& b, std::size_t shift) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Value& x = *a[i].value;
    const Value& y = *b[i].value;
    if (a[i].path != b[i].path || x.kind != y.kind || x.text != y.text || x.begin + shift != y.begin ||
        x.end + shift != y.end) {
      return false;
    }
  }
  return true;
}

// The JSON5 reader's tree, depth first, in its member order: (path, value) for every member.
void Json5Walk(const json5::Value& value, KeyPath& path, std::vector<std::pair<KeyPath, const json5::Value*>>& out) {
  const auto* members = std::get_if<json5::Object>(&value.data);
  if (members == nullptr) return;
  for (const auto& member : *members) {
    path.push_back(member.key);
    out.emplace_back(path, &member.value);
    Json5Walk(member.value, path, out);
    path.pop_back();
  }
}

void CheckAgainstJson5(const std::vector<Leaf>& ours, std::string_view bytes) {
  const std::string_view text = bytes.starts_with(kBom) ? bytes.substr(kBom.size()) : bytes;
  const auto theirs = json5::Parse(text);
  // The JSON5 reader stops at another depth than this reader; what both read must agree.
  if (!theirs) {
    FUZZ_CHECK(theirs.error().message.find("nesting") != std::string::npos);
    return;
  }
  std::vector<std::pair<KeyPath, const json5::Value*>> walked;
  KeyPath path;
  Json5Walk(*theirs, path, walked);
  FUZZ_CHECK(walked.size() == ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    FUZZ_CHECK(walked[i].first == ours[i].path);
    const Value& value = *ours[i].value;
    const auto& data = walked[i].second->data;
    switch (value.kind) {
      case ValueKind::kText: FUZZ_CHECK(std::get_if<std::string>(&data) && std::get<std::string>(data) == value.text); break;
      case ValueKind::kNumber: {
        const double* number = std::get_if<double>(&data);
        FUZZ_CHECK(number != nullptr);
        // The text is as page script prints the number, which keeps its value but not -0.
        FUZZ_CHECK(std::strtod(value.text.c_str(), nullptr) == *number);
        break;
      }
      case ValueKind::kBoolean: FUZZ_CHECK(std::get_if<bool>(&data) && (value.text == "true") == std::get<bool>(data)); break;
      case ValueKind::kNull: FUZZ_CHECK(std::holds_alternative<json5::Null>(data)); break;
      case ValueKind::kArray: FUZZ_CHECK(std::holds_alternative<json5::Array>(data)); break;
      case ValueKind::kObject: FUZZ_CHECK(std::holds_alternative<json5::Object>(data)); break;
      default: FUZZ_CHECK(false);  // JSON holds no templates or expressions
    }
  }
}

// A source's rows as text, to compare.
std::string RowsText(const functions::SourceRows& rows) {
  std::string text = rows.nested ? "nested\n" : "flat\n";
  for (std::size_t row = 0; row < rows.rows.size(); ++row) {
    text += rows.rows[row].key + "=" + rows.rows[row].text + (rows.plain[row] ? "|text\n" : "|\n");
  }
  for (const auto& object : rows.objects) text += object.path + "@" + std::to_string(object.next_row) + "\n";
  return text;
}

// The rows `finder` finds missing in a file, and the texts it holds at the others, by row.
using Told = std::pair<std::vector<std::size_t>, std::map<std::size_t, std::string>>;

std::optional<Told> PlainTold(const functions::RowFinder& finder, std::string_view bytes, FileSyntax syntax) {
  Told told;
  auto missing = finder.MissingPlain(bytes, syntax, [&](std::size_t row, std::string_view text) {
    FUZZ_CHECK(told.second.emplace(row, std::string(text)).second);
  });
  if (!missing) return std::nullopt;
  told.first = std::move(*missing);
  return told;
}

Told TreeTold(const functions::RowFinder& finder, const LanguageFile& file) {
  Told told;
  told.first = finder.Missing(file, [&](std::size_t row, const Value& value) {
    if (value.kind == ValueKind::kText) told.second.emplace(row, value.text);
  });
  return told;
}

// A source that shares keys with many small inputs, nested and not.
const functions::SourceRows& FixedRows() {
  static const functions::SourceRows rows = [] {
    constexpr std::string_view kSource =
        "export default { a: 'A', b: { c: 'C', d: { e: 'E' }, f: {} }, 'b.c': 'BC', x: 'X', y: { z: 'Z' } }";
    return functions::RowsOf(*LanguageFile::Read(kSource, FileSyntax::kJavaScript));
  }();
  return rows;
}

// The quick reading against the tree, `file` (null when the reader does not read the bytes).
void CheckPlain(std::string_view bytes, FileSyntax syntax, const LanguageFile* file) {
  const auto rows = functions::PlainRowsOf(bytes, syntax);
  if (rows) {
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(RowsText(*rows) == RowsText(functions::RowsOf(*file)));
  }
  const functions::RowFinder fixed(FixedRows());
  if (const auto told = PlainTold(fixed, bytes, syntax)) {
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(*told == TreeTold(fixed, *file));
  }
  if (!file) return;
  // The file as its own source: every row held, every text its own.
  const auto own_rows = functions::RowsOf(*file);
  const functions::RowFinder own(own_rows);
  if (const auto told = PlainTold(own, bytes, syntax)) FUZZ_CHECK(*told == TreeTold(own, *file));
}

// The scan of a text's plain run, 32 bytes at a time, from each of the first places of the bytes
// (enough for every offset from a chunk's edge, few enough that a long input stays quick): the
// same stop or fault as one byte after another.
void CheckPlainRuns(std::string_view bytes) {
  for (std::size_t at = 0; at <= std::min<std::size_t>(bytes.size(), 96); ++at) {
    for (const auto control : {functions::ControlBytes::kInText, functions::ControlBytes::kStopRun}) {
      FUZZ_CHECK(functions::PlainRunEnd(bytes, at, control) == functions::PlainRunEndByteByByte(bytes, at, control));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = fuzz::Text(data, size);
  const std::string with_bom = std::string(kBom) + std::string(bytes);
  CheckPlainRuns(bytes);
  for (const FileSyntax syntax : {FileSyntax::kJavaScript, FileSyntax::kTypeScript, FileSyntax::kJson}) {
    const auto file = LanguageFile::Read(bytes, syntax);
    CheckPlain(bytes, syntax, file ? &*file : nullptr);
    // A mark in front of a mark is white space to a module and an error to JSON.
    const bool bom_neutral = syntax != FileSyntax::kJson || !bytes.starts_with(kBom);
    const auto marked = LanguageFile::Read(with_bom, syntax);
    if (bom_neutral) FUZZ_CHECK(file.has_value() == marked.has_value());
    if (!file) {
      const auto& fault = file.error();
      FUZZ_CHECK(fault.line >= 1 && fault.line <= LineBreaks(bytes) + 1);
      FUZZ_CHECK(fault.column >= 1 && fault.column <= size + 1);
      FUZZ_CHECK(!fault.message.empty());
      continue;
    }
    const auto leaves = CheckRead(*file, bytes, syntax);
    if (marked) {
      const auto marked_leaves = CheckRead(*marked, with_bom, syntax);
      if (bom_neutral) FUZZ_CHECK(SameLeaves(leaves, marked_leaves, kBom.size()));
    }
    // How a byte that is no UTF-8 reads is each reader's own choice.
    if (syntax == FileSyntax::kJson && types::ToValidUtf8(bytes) == bytes) CheckAgainstJson5(leaves, bytes);
  }
  return 0;
}
