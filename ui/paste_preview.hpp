#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "functions/add_members.hpp"
#include "functions/language_file.hpp"

namespace ui {

// One language column of a paste and its file.
struct PreviewLanguage {
  std::string code;
  std::string file;     // the folder's file for the code, or code + ".js" when it has none
  bool present = false;  // the file can take new members: a regular file that reads as a language file
  std::string reason;   // why not, when not
};

struct PreviewCell {
  std::string text;
  bool empty = false;     // nothing to write: the language keeps its gap for this key
  bool exists = false;    // the language's file already holds the key
  bool blocking = false;  // a text that cannot be written: its file is not present or holds the key
};

struct PreviewRow {
  std::size_t line = 0;
  std::string key;
  functions::KeyPath path;        // what the key names in this folder
  std::string place;              // where the key goes in the source file: "inside el › upload"
  std::string key_problem;        // why the key can never be written; empty when it can
  std::size_t duplicate_of = 0;   // the line of an earlier row with the same key, or 0
  std::size_t ignored_cells = 0;  // cells beyond the last column
  std::vector<PreviewCell> cells;  // one per language
};

// What a paste would write, and everything that stops it. It can be written when `problems`
// is empty.
struct Preview {
  bool header = false;
  std::vector<PreviewLanguage> languages;
  std::vector<PreviewRow> rows;
  std::vector<std::string> problems;
  std::size_t count = 0;  // keys that get at least one text
};

// What a preview read of the folder, for a write to work from rather than read it again.
struct PreviewReads {
  // Per language column: the bytes read and what they read as; empty when the file was not read
  // or does not read.
  std::vector<std::string> bytes;
  std::vector<std::optional<functions::LanguageFile>> files;
  // The folder's language files as listed, its source's name ("" when it has none) and the
  // bytes it was read from (nothing when they could not be read): with the columns' files, what
  // decides where the paste's keys go.
  std::vector<std::string> listed;
  std::string source;
  std::optional<functions::BytesSeen> source_seen;
};

// The folder's listing and source as PreviewReads holds them, read now.
PreviewReads FolderShapeNow(std::string_view folder);

// Reads the paste against the configured language codes (as text forms, in order) and the
// files of `folder`, writing nothing. The first line is a header when it has cells after its
// first and every one of them is a configured code: they then name the columns. Otherwise the
// columns are the configured codes in order. Given `reads`, what it read of the folder goes
// there.
Preview BuildPreview(std::string_view pasted, std::string_view folder, const std::vector<std::string>& codes,
                     PreviewReads* reads = nullptr);

// The rows of a preview the page asks for: [first, first + count).
struct RowWindow {
  std::size_t first = 0;
  std::size_t count = 0;
};

// What the first answer to a paste holds: the page draws only the rows in view, and a paste of
// tens of thousands of rows answered whole took more than the page could draw, many times
// over. The page asks for other rows as it scrolls to them.
inline constexpr RowWindow kFirstRows{0, 200};
// Problems sent at most; the page says how many more there are.
inline constexpr std::size_t kMaxProblemsShown = 100;

// "first count" as the page sends it, two decimal numbers; nullopt when it is no such text.
std::optional<RowWindow> ParseRowWindow(std::string_view text);

// {"header","languages":[{"code","file","present","reason"}],"rows":[{"line","key","place","keyProblem",
// "duplicateOf","ignoredCells","cells":[{"text","empty","exists","blocking"}]}],"problems","count"}, with the
// rows of `window` alone and the first kMaxProblemsShown problems. When that leaves rows or
// problems out, "firstRow" (the index of the first row sent), "rowCount" (all rows) and
// "problemCount" (all problems) say so; an answer without them holds every row and problem.
nlohmann::json PreviewJson(const Preview& preview, RowWindow window = kFirstRows);

}  // namespace ui
