#include "functions/key_table.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "functions/folder.hpp"
#include "functions/json5.hpp"
#include "functions/load_log.hpp"
#include "functions/substring_search.hpp"
#include "types/utf8.hpp"

namespace functions {
namespace {

using types::FileColumn;
using types::FileRead;
using types::KeyRow;

// A code point of `text` at `at` and the bytes it takes; a byte that starts no well-formed
// sequence counts as one character of its own, as the reader takes it for U+FFFD.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view text, std::size_t at) {
  const std::size_t length = types::Utf8SequenceLength(text, at);
  if (length == 0) return {U'\uFFFD', 1};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t point = byte(0) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3F);
  return {point, length};
}

bool IsWhiteSpace(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U' ' || c == U'\u00A0' ||
         c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' || c == U'\u2029' ||
         c == U'\u202F' || c == U'\u205F' || c == U'\u3000' || c == U'\uFEFF';
}

bool IsLineEnd(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

// Where the value of a text that the reader accepted starts: past white space and comments,
// counted as the reader counts its faults' places.
json5::Fault FaultAtValue(std::string_view text, std::string message) {
  json5::Fault fault{std::move(message)};
  std::size_t at = 0;
  const auto advance = [&] {
    const auto [point, length] = CodePointAt(text, at);
    at += length;
    if (point == U'\n') {
      ++fault.line;
      fault.column = 1;
    } else {
      ++fault.column;
    }
  };
  while (at < text.size()) {
    const char32_t point = CodePointAt(text, at).first;
    if (IsWhiteSpace(point)) {
      advance();
    } else if (text.substr(at, 2) == "//") {
      while (at < text.size() && !IsLineEnd(CodePointAt(text, at).first)) advance();
    } else if (text.substr(at, 2) == "/*") {
      advance();
      advance();
      while (at < text.size() && text.substr(at, 2) != "*/") advance();
      for (int closing = 0; closing < 2 && at < text.size(); ++closing) advance();
    } else {
      break;
    }
  }
  return fault;
}

std::string_view KindOf(const json5::Value& value) {
  struct Kind {
    std::string_view operator()(json5::Null) const { return "null"; }
    std::string_view operator()(bool) const { return "a boolean"; }
    std::string_view operator()(double) const { return "a number"; }
    std::string_view operator()(const std::string&) const { return "a string"; }
    std::string_view operator()(const json5::Array&) const { return "an array"; }
    std::string_view operator()(const json5::Object&) const { return "an object"; }
  };
  return std::visit(Kind{}, value.data);
}

// The text's object, or why it is none: "line 1, column 2: the value is an array, not an object".
std::expected<json5::Object, std::string> ObjectOf(std::string_view text) {
  auto value = json5::Parse(text);
  if (!value) return std::unexpected(value.error().Text());
  if (auto* object = std::get_if<json5::Object>(&value->data)) return std::move(*object);
  return std::unexpected(
      FaultAtValue(text, "the value is " + std::string(KindOf(*value)) + ", not an object").Text());
}

// Tells for one file at a time which rows it lacks. Files may be told on several threads.
class Presence {
 public:
  explicit Presence(const std::vector<KeyRow>& rows) {
    keys_.reserve(rows.size());
    row_of_.reserve(rows.size());
    for (const KeyRow& row : rows) {
      row_of_.emplace(row.key, keys_.size());
      keys_.push_back(row.key);
    }
  }

  // Takes the text, so that it is freed as soon as the file is told.
  FileColumn Tell(std::string name, std::string text) const {
    FileColumn column;
    column.name = std::move(name);
    std::vector<bool> held(keys_.size(), false);
    if (auto object = ObjectOf(text)) {
      for (const json5::Member& member : *object) {
        if (auto row = row_of_.find(member.key); row != row_of_.end()) held[row->second] = true;
      }
    } else {
      column.read = FileRead::kText;
      column.reason = std::move(object.error());
      // As the page tested it: on the text it received, each stray byte a U+FFFD.
      held = Search().Occurring(types::ToValidUtf8(text));
    }
    for (std::size_t row = 0; row < held.size(); ++row) {
      if (!held[row]) column.missing.push_back(row);
    }
    return column;
  }

 private:
  // Built on first need: most folders have no file that falls back to the text.
  const SubstringSearch& Search() const {
    std::call_once(search_built_, [this] { search_.emplace(keys_); });
    return *search_;
  }

  std::vector<std::string_view> keys_;  // the rows' keys, viewed in the table's rows
  std::unordered_map<std::string_view, std::size_t> row_of_;
  mutable std::once_flag search_built_;
  mutable std::optional<SubstringSearch> search_;
};

// Files are told on a few threads: parsing is nearly all of a large folder's time.
std::size_t WorkerCount(std::size_t files) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(std::min(cores, files), 1, 8);
}

}  // namespace

types::Result<types::KeyTable> KeyTableOf(std::vector<types::Lang> langs) {
  const auto english = std::find_if(langs.begin(), langs.end(),
                                    [](const types::Lang& lang) { return lang.FileName == kEnglishFileName; });
  if (english == langs.end()) {
    return std::unexpected(types::Error::Plain("the folder holds no " + std::string(kEnglishFileName)));
  }
  auto object = ObjectOf(english->FileContent);
  if (!object) {
    return std::unexpected(
        types::Error::Plain(std::string(kEnglishFileName) + " could not be read: " + object.error()));
  }

  types::KeyTable table;
  table.rows.reserve(object->size());
  for (json5::Member& member : *object) {
    table.rows.push_back(KeyRow{std::move(member.key), json5::DisplayText(member.value)});
  }
  object->clear();

  const Presence presence(table.rows);
  const std::size_t english_index = static_cast<std::size_t>(english - langs.begin());
  table.files.resize(langs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < langs.size();) {
      if (i == english_index) {
        table.files[i].name = std::move(langs[i].FileName);
      } else {
        table.files[i] = presence.Tell(std::move(langs[i].FileName), std::move(langs[i].FileContent));
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t k = 1; k < WorkerCount(langs.size()); ++k) helpers.emplace_back(work);
    work();
  }
  return table;
}

types::Result<types::KeyTable> ReadKeyTable(const std::string& folder) {
  auto langs = OpenFolder(folder);  // logs its own failures
  if (!langs) return std::unexpected(std::move(langs.error()));
  auto table = KeyTableOf(std::move(*langs));
  if (!table) return std::unexpected(LogFailedLoad(std::move(table.error())));
  return table;
}

}  // namespace functions
