#include "ui/paste_preview.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"
#include "functions/language_names.hpp"
#include "functions/namespaces.hpp"
#include "functions/limits.hpp"
#include "functions/member_write.hpp"
#include "functions/read_all.hpp"
#include "ui/folder_shape.hpp"
#include "ui/paste_rows.hpp"

namespace ui {
namespace {

constexpr std::string_view kFolderNul = "the folder path holds a NUL character";

bool IsHeader(const PastedLine& line, const std::vector<std::string>& codes) {
  if (line.cells.size() < 2) return false;
  const std::unordered_set<std::string_view> known(codes.begin(), codes.end());
  for (std::size_t i = 1; i < line.cells.size(); ++i) {
    if (!known.contains(line.cells[i])) return false;
  }
  return true;
}

// The language's file, read as a write would read it into `bytes`; the file when it can take
// texts.
std::optional<functions::LanguageFile> Look(PreviewLanguage& language, std::string_view folder,
                                            std::optional<std::string>& bytes) {
  if (functions::HoldsNul(folder)) {
    language.reason = kFolderNul;
    return std::nullopt;
  }
  if (functions::HoldsNul(language.code)) {
    language.reason = "the language code holds a NUL character";
    return std::nullopt;
  }
  const std::string path = std::string(folder) + "/" + language.file;
  auto read = functions::ReadRegularFile(path, functions::kMaxLanguageFileBytes);
  if (!read) {
    language.reason = read.error().text;
    return std::nullopt;
  }
  bytes = std::move(*read);
  auto file = functions::LanguageFile::Read(*bytes, functions::SyntaxOfPath(language.file));
  if (!file) {
    language.reason = functions::UnreadableText(file.error());
    return std::nullopt;
  }
  language.present = true;
  return std::move(*file);
}

std::string OnLine(std::size_t line, std::string_view what) { return "line " + std::to_string(line) + ": " + std::string(what); }

}  // namespace

Preview BuildPreview(std::string_view pasted, std::string_view folder, const std::vector<std::string>& codes,
                     PreviewReads* reads) {
  Preview preview;
  const std::vector<PastedLine> lines = SplitPasted(pasted);
  std::vector<std::string> columns = codes;
  std::size_t first_row = 0;
  if (!lines.empty() && IsHeader(lines.front(), codes)) {
    preview.header = true;
    columns.assign(lines.front().cells.begin() + 1, lines.front().cells.end());
    first_row = 1;
  }

  if (functions::HoldsNul(folder)) preview.problems.emplace_back(kFolderNul);
  std::unordered_set<std::string_view> named;
  std::unordered_set<std::string_view> twice;
  for (const std::string& code : columns) {
    // Two texts for one file under one key: one would override the other.
    if (!named.insert(code).second && twice.insert(code).second) {
      preview.problems.push_back("the language " + code + " has two columns");
    }
  }

  // The folder's files by code and its source, which says where keys go and whether a typed
  // key with dots is a path.
  FolderListing listing = ListLanguages(folder);
  functions::FolderLanguages& found = listing.found;
  if (found.namespaced) {
    // Each row would go to another file of each language; rows are added one at a time there.
    preview.problems.emplace_back(
        "the folder keeps each language in a subfolder of namespace files: add its keys one at a time "
        "with \"Add new Translation\" (common: save)");
    return preview;
  }
  std::vector<std::optional<functions::LanguageFile>> files;
  std::vector<std::optional<std::string>> bytes(columns.size());
  std::optional<std::size_t> source_column;  // a column that read the source
  for (std::size_t c = 0; c < columns.size(); ++c) {
    PreviewLanguage language;
    language.code = columns[c];
    language.file = functions::FileOfLanguage(found.files, language.code).value_or(language.code + ".js");
    files.push_back(Look(language, folder, bytes[c]));
    if (!source_column && !listing.source.empty() && language.file == listing.source) source_column = c;
    preview.languages.push_back(std::move(language));
  }
  // The source read once: by its column where it has one.
  SourceRead own_source;
  if (!source_column) own_source = ReadSource(folder, listing.source);
  const functions::LanguageFile* source = source_column ? (files[*source_column] ? &*files[*source_column] : nullptr)
                                                        : (own_source.file ? &*own_source.file : nullptr);
  if (source != nullptr) found.nested = Nests(*source);
  if (reads != nullptr) {
    reads->listed = std::move(listing.listed);
    reads->source = listing.source;
    const std::optional<std::string>& source_bytes = source_column ? bytes[*source_column] : own_source.bytes;
    if (source_bytes) reads->source_seen = functions::SeenOf(*source_bytes);
  }

  std::vector<bool> wanted(columns.size(), false);  // some text goes to the language
  std::unordered_map<std::string, std::size_t> first_line_of;
  first_line_of.reserve(lines.size());
  preview.rows.reserve(lines.size() - first_row);
  for (std::size_t i = first_row; i < lines.size(); ++i) {
    const PastedLine& line = lines[i];
    PreviewRow row;
    row.cells.reserve(columns.size());
    row.line = line.line;
    row.key = line.cells.front();
    functions::KeyPath path;
    if (auto typed = functions::TypedKeyPath(row.key, found.nested); !typed) {
      row.key_problem = typed.error().text;
    } else {
      path = std::move(*typed);
      for (const std::string& segment : path) {
        if (auto refusal = functions::SegmentRefusal(segment); refusal && row.key_problem.empty()) {
          row.key_problem = std::move(*refusal);
        }
      }
    }
    row.path = path;
    if (row.key_problem.empty() && source != nullptr) {
      if (auto place = functions::PlaceOf(*source, path)) row.place = std::move(*place);
    }
    if (!row.key_problem.empty()) {
      preview.problems.push_back(OnLine(row.line, row.key_problem));
    } else if (auto [at, fresh] = first_line_of.emplace(functions::PathText(path), row.line); !fresh) {
      row.duplicate_of = at->second;
      preview.problems.push_back(OnLine(row.line, "the key " + row.key + " is also on line " + std::to_string(at->second)));
    }
    if (line.cells.size() - 1 > columns.size()) row.ignored_cells = line.cells.size() - 1 - columns.size();

    bool any_text = false;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      PreviewCell cell;
      if (c + 1 < line.cells.size()) cell.text = line.cells[c + 1];
      cell.empty = cell.text.empty();
      cell.exists = row.key_problem.empty() && files[c] && files[c]->Find(path) != nullptr;
      cell.blocking = !cell.empty && (!preview.languages[c].present || cell.exists);
      if (!cell.empty) {
        any_text = true;
        wanted[c] = true;
      }
      if (cell.blocking && cell.exists) {
        preview.problems.push_back(OnLine(row.line, preview.languages[c].file + " already holds the key " + row.key));
      }
      row.cells.push_back(std::move(cell));
    }
    if (any_text) ++preview.count;
    preview.rows.push_back(std::move(row));
  }

  std::unordered_set<std::string_view> told;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const PreviewLanguage& language = preview.languages[c];
    if (wanted[c] && !language.present && told.insert(language.code).second) {
      preview.problems.push_back(language.file + " cannot take texts: " + language.reason);
    }
  }
  if (preview.count == 0) preview.problems.emplace_back("the paste holds no key with a text to add");
  if (reads != nullptr) {
    reads->bytes.clear();
    for (std::optional<std::string>& read : bytes) reads->bytes.push_back(std::move(read).value_or(std::string()));
    reads->files = std::move(files);
  }
  return preview;
}

PreviewReads FolderShapeNow(std::string_view folder) {
  FolderListing listing = ListLanguages(folder);
  PreviewReads reads;
  if (listing.found.namespaced) return reads;
  reads.source_seen = SourceSeenNow(folder, listing.source);
  reads.listed = std::move(listing.listed);
  reads.source = std::move(listing.source);
  return reads;
}

std::optional<RowWindow> ParseRowWindow(std::string_view text) {
  RowWindow window;
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits, std::size_t& out) {
    if (digits.empty() || digits.size() > 9) return false;
    out = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
  };
  if (!number(text.substr(0, space), window.first) || !number(text.substr(space + 1), window.count)) return std::nullopt;
  return window;
}

nlohmann::json PreviewJson(const Preview& preview, RowWindow window) {
  nlohmann::json languages = nlohmann::json::array();
  for (const PreviewLanguage& language : preview.languages) {
    languages.push_back({{"code", language.code},
                         {"file", language.file},
                         {"present", language.present},
                         {"reason", language.reason}});
  }
  const std::size_t first = std::min(window.first, preview.rows.size());
  const std::size_t last = first + std::min(window.count, preview.rows.size() - first);
  nlohmann::json rows = nlohmann::json::array();
  for (std::size_t i = first; i < last; ++i) {
    const PreviewRow& row = preview.rows[i];
    nlohmann::json cells = nlohmann::json::array();
    for (const PreviewCell& cell : row.cells) {
      cells.push_back({{"text", cell.text}, {"empty", cell.empty}, {"exists", cell.exists}, {"blocking", cell.blocking}});
    }
    rows.push_back({{"line", row.line},
                    {"key", row.key},
                    {"place", row.place},
                    {"keyProblem", row.key_problem},
                    {"duplicateOf", row.duplicate_of},
                    {"ignoredCells", row.ignored_cells},
                    {"cells", std::move(cells)}});
  }
  const std::size_t problems_sent = std::min(preview.problems.size(), kMaxProblemsShown);
  nlohmann::json answer = {
      {"header", preview.header},
      {"languages", std::move(languages)},
      {"rows", std::move(rows)},
      {"problems", std::vector<std::string>(preview.problems.begin(),
                                            preview.problems.begin() + static_cast<std::ptrdiff_t>(problems_sent))},
      {"count", preview.count}};
  if (first > 0 || last < preview.rows.size() || problems_sent < preview.problems.size()) {
    answer["firstRow"] = first;
    answer["rowCount"] = preview.rows.size();
    answer["problemCount"] = preview.problems.size();
  }
  return answer;
}

}  // namespace ui
