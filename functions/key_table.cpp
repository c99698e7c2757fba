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

// What a value that is no object is, told by its first character: the text was read whole, so
// that character settles it.
std::string_view KindOfValueAt(std::string_view text, std::size_t at) {
  switch (at < text.size() ? text[at] : '\0') {
    case '[': return "an array";
    case '"':
    case '\'': return "a string";
    case 't':
    case 'f': return "a boolean";
    case 'n': return "null";
    default: return "a number";
  }
}

// The members of the text's object, or why it has none: "line 1, column 2: the value is an
// array, not an object". The members view the text, which must outlive them.
std::expected<json5::Members, std::string> MembersOf(std::string_view text) {
  auto read = json5::ReadMembers(text);
  if (!read) return std::unexpected(read.error().Text());
  if (!read->is_object) {
    const std::string kind(KindOfValueAt(text, read->value_begin));
    return std::unexpected(json5::FaultAt(text, read->value_begin, "the value is " + kind + ", not an object").Text());
  }
  return std::move(*read);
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
    if (auto object = MembersOf(text)) {
      // Files mostly list their keys in the English order: the row after the last one found is
      // tried first, and only a key found elsewhere costs a hash.
      std::size_t next_row = 0;
      for (const json5::MemberView& member : object->members) {
        if (next_row < keys_.size() && keys_[next_row] == member.key) {
          held[next_row++] = true;
        } else if (auto row = row_of_.find(member.key); row != row_of_.end()) {
          held[row->second] = true;
          next_row = row->second + 1;
        }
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
  const std::string_view english_text = english->FileContent;
  auto object = MembersOf(english_text);
  if (!object) {
    return std::unexpected(
        types::Error::Plain(std::string(kEnglishFileName) + " could not be read: " + object.error()));
  }

  types::KeyTable table;
  table.rows.reserve(object->members.size());
  for (const json5::MemberView& member : object->members) {
    table.rows.push_back(KeyRow{std::string(member.key), json5::DisplayText(member, english_text)});
  }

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
