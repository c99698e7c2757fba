#include "functions/key_table.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <thread>

#include "functions/checksum.hpp"
#include "functions/entry_notes.hpp"
#include "functions/folder.hpp"
#include "functions/key_table_cache.hpp"
#include "functions/key_table_checks.hpp"
#include "functions/key_table_rows.hpp"
#include "functions/language_file.hpp"
#include "functions/language_names.hpp"
#include "functions/link_target.hpp"
#include "functions/load_log.hpp"
#include "functions/meant_marks.hpp"
#include "functions/namespaces.hpp"
#include "functions/on_workers.hpp"
#include "functions/temporary_names.hpp"

namespace functions {
namespace {

using types::Error;
using types::FileColumn;
using types::FileRead;

constexpr std::string_view kFormsRead =
    "Keldrane reads export default {\u2026}, module.exports = {\u2026}, exports.default = {\u2026}, "
    "const NAME = {\u2026} with export default NAME, and JSON";

// Why a language file gives no object. Most reasons belong in its column: the file is there
// and reads wrong. An entry that holds no file to read at all (a link leading nowhere, a file
// too large or closed to us) is no column but a note under the table.
struct Unread {
  std::string reason;
  bool entry = false;
};

// A language file's bytes, read into `buffer` and viewed there, or why it has none to read:
// an entry that holds no file to read is a note ("open /x/de_DE.js: input/output error" is the
// column's).
std::expected<std::string_view, Unread> ReadLanguageBytes(const std::string& folder, const std::string& name,
                                                          std::string& buffer) {
  const std::string path = folder + "/" + name;
  auto bytes = ReadEntryBytes(path, buffer);
  if (!bytes) {
    if (auto why = UnreadEntryReason(path, bytes.error())) return std::unexpected(Unread{std::move(*why), true});
    return std::unexpected(Unread{bytes.error().text});
  }
  return *bytes;
}

// A language file's bytes read whole, or why they do not read: "de_DE.js: merge conflict at
// lines 12–20", or "de_DE.ts, line 3, column 2: unexpected ';' — Keldrane reads …" so that a
// user who wrote another form learns which ones are read.
std::expected<LanguageFile, Unread> ParseLanguage(const std::string& name, std::string_view bytes) {
  // Texts are kept: the checks read every translation against the source's.
  auto file = LanguageFile::Read(bytes, SyntaxOfPath(name), LanguageFile::Texts::kKept);
  if (!file && !file.error().placed) {
    // A merge conflict is no form to learn about: "de_DE.js: merge conflict at lines 12–20".
    return std::unexpected(Unread{name + ": " + file.error().Text()});
  }
  if (!file) return std::unexpected(Unread{name + ", " + file.error().Text() + " \u2014 " + std::string(kFormsRead)});
  return std::move(*file);
}

// The rows of a source file read whole, or why it does not read.
std::expected<SourceRows, Unread> WholeRowsOf(const std::string& name, std::string_view bytes) {
  const auto file = ParseLanguage(name, bytes);
  if (!file) return std::unexpected(file.error());
  return RowsOf(*file);
}

// The rows a source file gives, or why it cannot be read: a plain file read the quick way, any
// other whole. The bytes are read into `buffer`; `seen` is told what they were (their checksum
// only when `summed`: it costs a pass over them, and only a cache looks at it). With
// Repeats::kLeftToFinder, rows read the quick way may repeat a path, and `quick` is set.
std::expected<SourceRows, Unread> ReadSourceRows(const std::string& folder, const std::string& name,
                                                 std::string& buffer, BytesSeen* seen = nullptr, bool summed = false,
                                                 Repeats repeats = Repeats::kRefused, bool* quick = nullptr) {
  const auto bytes = ReadLanguageBytes(folder, name, buffer);
  if (!bytes) return std::unexpected(bytes.error());
  if (seen != nullptr) *seen = summed ? SeenOf(*bytes) : BytesSeen{.size = bytes->size()};
  if (auto rows = PlainRowsOf(*bytes, SyntaxOfPath(name), repeats)) {
    if (quick != nullptr) *quick = true;
    return std::move(*rows);
  }
  return WholeRowsOf(name, *bytes);
}

// The rows of `finder` that the file `name` with `bytes` lacks, its texts checked on the way
// (its rows are the table's from `first_row` on). A plain file is read the quick way, with no
// tree; any other, or one the quick way gives up on part way, is read whole, its findings so
// far taken back.
std::expected<std::vector<std::size_t>, Unread> MissingRows(const std::string& name, std::string_view bytes,
                                                            const RowFinder& finder, TableChecks::OfFile& checking,
                                                            std::size_t first_row) {
  const auto mark = checking.Marked();
  auto plain = finder.MissingPlain(bytes, SyntaxOfPath(name),
                                   [&](std::size_t row, std::string_view text) { checking.HeldText(first_row + row, text); });
  if (plain) return std::move(*plain);
  checking.Rewind(mark);
  auto file = ParseLanguage(name, bytes);
  if (!file) return std::unexpected(std::move(file.error()));
  return finder.Missing(*file, [&](std::size_t row, const Value& value) { checking.Held(first_row + row, value); });
}

// The real file when a link takes the entry out of the folder, as its column shows it.
std::string LinkOf(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  if (!IsSymbolicLink(path)) return {};
  return LinkedOutside(path, folder).value_or("");
}

// The notes every table has: folders where a language file's name promises a file, taken out
// of the other entries, and the copies of old bytes a write left.
std::vector<types::EntryNote> FolderNotes(const std::string& folder, FolderEntries& entries) {
  std::vector<types::EntryNote> notes;
  std::erase_if(entries.others, [&](const std::string& name) {
    // Among the others only a folder has a language file's name.
    if (!LanguageCodeOf(name)) return false;
    notes.push_back({name, FolderEntryReason(folder + "/" + name)});
    return true;
  });
  for (const std::string& copy : entries.kept_copies) notes.push_back({copy, LeftoverReason(*SafetyCopyBase(copy)), true});
  // The marks file is ours, no entry of the project's to list.
  std::erase(entries.others, std::string(kMarksFileName));
  return notes;
}

// The team's marks on texts meant to read as the source's; a marks file that cannot be read
// is a note, and the table goes on without marks.
MeantMarks MarksOf(const std::string& folder, std::vector<types::EntryNote>& notes) {
  auto marks = ReadMeantMarks(folder);
  if (marks) return std::move(*marks);
  notes.push_back({std::string(kMarksFileName), marks.error().text});
  return {};
}

void SortNotes(std::vector<types::EntryNote>& notes) {
  std::ranges::sort(notes, {}, &types::EntryNote::name);
}

types::Result<std::size_t> SourceOf(const FolderEntries& entries, const SourceChoice& choice) {
  if (!choice.wanted.empty()) {
    if (auto found = FindLanguage(entries.languages, choice.wanted)) return *found;
    if (!choice.fall_back) {
      return std::unexpected(Error::Plain("the folder holds no " + choice.wanted + " language file"));
    }
  }
  if (auto found = DefaultSource(entries.languages)) return *found;
  return std::unexpected(Error::Plain(std::string(kNoDefaultSource)));
}


// The source and its rows. A source that holds no file to read is noted and gives way to the
// next the choice allows; when none is left, or it was named outright, its note is the failure.
struct Source {
  std::size_t index;
  SourceRows rows;
  BytesSeen bytes;  // every column's result depends on them; summed only for a cache
  // The bytes themselves, at the start of `buffer`: rows read the quick way may repeat a path
  // (`quick`), which only a finder built from them tells, and the file is then read whole.
  std::string buffer;
  std::size_t size = 0;
  bool quick = false;
};

types::Result<Source> ReadSource(const std::string& folder, FolderEntries& entries, const SourceChoice& choice,
                                 std::vector<types::EntryNote>& notes, bool summed) {
  std::optional<std::string> passed;
  for (;;) {
    const auto source = SourceOf(entries, choice);
    if (!source) return std::unexpected(passed ? Error::Plain(*passed) : source.error());
    const std::string& name = entries.languages[*source].name;
    BytesSeen bytes;
    std::string buffer;
    bool quick = false;
    auto file = ReadSourceRows(folder, name, buffer, &bytes, summed, Repeats::kLeftToFinder, &quick);
    if (file) return Source{*source, std::move(*file), bytes, std::move(buffer), bytes.size, quick};
    if (!file.error().entry) return std::unexpected(Error::Plain(std::move(file.error().reason)));
    passed = name + ": " + file.error().reason;
    notes.push_back({name, std::move(file.error().reason)});
    entries.languages.erase(entries.languages.begin() + static_cast<std::ptrdiff_t>(*source));
    if (!choice.wanted.empty() && !choice.fall_back) return std::unexpected(Error::Plain(*passed));
  }
}

// A folder with a subfolder per language: the source language's namespaces give the rows in
// turn ("common: save"), and each language's column lacks the rows of a namespace file it does
// not have.
types::Result<types::KeyTable> NamespacedTableOf(const std::string& folder, FolderEntries entries,
                                                 const SourceChoice& choice, std::vector<types::EntryNote> notes) {
  const auto source = SourceOf(entries, choice);
  if (!source) return std::unexpected(source.error());
  types::KeyTable table;
  table.source = entries.languages[*source].name;
  auto namespaces = NamespaceFiles(folder + "/" + table.source, table.source, notes);
  if (!namespaces) return std::unexpected(namespaces.error());

  struct Namespace {
    std::string name;
    SourceRows rows;
    std::size_t first_row = 0;
  };
  std::vector<Namespace> parts;
  std::string buffer;
  for (const auto& [name, file_name] : *namespaces) {
    auto file = ReadSourceRows(folder + "/" + table.source, file_name, buffer);
    if (!file && file.error().entry) {
      // Its rows cannot be known; the other namespaces still give theirs.
      notes.push_back({table.source + "/" + file_name, std::move(file.error().reason)});
      continue;
    }
    if (!file) return std::unexpected(Error::Plain(table.source + "/" + file.error().reason));
    Namespace part{name, std::move(*file), table.rows.size()};
    table.nested = table.nested || part.rows.nested;
    for (const types::KeyRow& row : part.rows.rows) {
      table.rows.push_back(types::KeyRow{name + std::string(kNamespaceSeparator) + row.key, row.text});
    }
    parts.push_back(std::move(part));
  }
  std::vector<RowFinder> finders;
  finders.reserve(parts.size());
  std::vector<bool> plain;
  plain.reserve(table.rows.size());
  for (const Namespace& part : parts) {
    finders.emplace_back(part.rows);
    plain.insert(plain.end(), part.rows.plain.begin(), part.rows.plain.end());
  }
  const TableChecks checks(table.rows, plain, entries.languages[*source].code, MarksOf(folder, notes));

  table.files.resize(entries.languages.size());
  // Each column's own notes, gathered by its thread and joined afterwards.
  std::vector<std::vector<types::EntryNote>> column_notes(table.files.size());
  OnWorkersWith<std::string>(table.files.size(), [&](std::size_t i, std::string& buffer) {
    FileColumn& column = table.files[i];
    column.name = entries.languages[i].name;
    column.code = entries.languages[i].code;
    column.link = LinkOf(folder, column.name);
    if (i == *source) return;
    const std::string language_folder = folder + "/" + column.name;
    auto files = NamespaceFiles(language_folder, column.name, column_notes[i]);
    if (!files) {
      column.read = FileRead::kError;
      column.reason = files.error().text;
      return;
    }
    auto checking = checks.ForFile(column);
    for (std::size_t n = 0; n < parts.size() && column.read != FileRead::kError; ++n) {
      const auto found = files->find(parts[n].name);
      if (found == files->end()) {
        // No file for the namespace: every one of its rows is missing.
        for (std::size_t row = 0; row < parts[n].rows.rows.size(); ++row) column.missing.push_back(parts[n].first_row + row);
        continue;
      }
      const std::size_t first_row = parts[n].first_row;
      auto bytes = ReadLanguageBytes(language_folder, found->second, buffer);
      auto missing = bytes ? MissingRows(found->second, *bytes, finders[n], checking, first_row)
                           : std::unexpected(std::move(bytes.error()));
      if (!missing) {
        column.read = FileRead::kError;
        // A parse error names its file already; an entry that holds no file is named here.
        column.reason = column.name + "/" + (missing.error().entry ? found->second + ": " : "") + missing.error().reason;
        column.missing.clear();
        continue;
      }
      for (const std::size_t row : *missing) column.missing.push_back(first_row + row);
    }
    if (column.read == FileRead::kError) {
      column.problems.clear();
      column.meant.clear();
      return;
    }
    std::move(checking).Finish();
  });
  for (auto& more : column_notes) std::ranges::move(more, std::back_inserter(notes));
  std::erase_if(entries.others, [&](const std::string& name) {
    return std::ranges::any_of(entries.languages, [&](const LanguageFileName& language) { return language.name == name; });
  });
  table.others = std::move(entries.others);
  SortNotes(notes);
  table.notes = std::move(notes);
  return table;
}

// The marks as one text, to tell whether they are those a kept column was checked with.
std::string MarksText(const MeantMarks& marks) {
  std::string text;
  for (const auto& [code, keys] : marks.identical) {
    text.append(code).push_back('\0');
    for (const std::string& key : keys) text.append(key).push_back('\1');
    text.push_back('\2');
  }
  return text;
}

types::Result<types::KeyTable> KeyTableOf(const std::string& folder, FolderEntries entries,
                                          const SourceChoice& choice, KeyTableCache* cache) {
  std::vector<types::EntryNote> notes = FolderNotes(folder, entries);
  if (auto folders = LanguageFolders(folder, entries); !folders.empty()) {
    entries.languages = std::move(folders);
    return NamespacedTableOf(folder, std::move(entries), choice, std::move(notes));
  }
  auto read = ReadSource(folder, entries, choice, notes, cache != nullptr);
  if (!read) return std::unexpected(read.error());
  const std::size_t source = read->index;
  SourceRows rows = std::move(read->rows);
  types::KeyTable table;
  table.source = entries.languages[source].name;
  MeantMarks marks = MarksOf(folder, notes);
  const KeyTableCache::Context context{folder, table.source, read->bytes,
                                       cache != nullptr ? MarksText(marks) : std::string()};
  // The finder is made on a thread of its own, beside the checks' source side (worked out on
  // every core). It also tells whether the quick reading met a path twice: the source is then
  // read whole from the same bytes, and the finder and the checks made again.
  std::optional<RowFinder> finder;
  std::optional<TableChecks> checks;
  const std::string& source_code = entries.languages[source].code;
  {
    std::jthread finding([&] { finder.emplace(rows); });
    checks.emplace(rows.rows, rows.plain, source_code, read->quick ? marks : std::move(marks));
  }
  if (read->quick && finder->repeats()) {
    checks.reset();
    finder.reset();
    auto whole = WholeRowsOf(table.source, std::string_view(read->buffer).substr(0, read->size));
    if (!whole) return std::unexpected(Error::Plain(std::move(whole.error().reason)));
    rows = std::move(*whole);
    finder.emplace(rows);
    checks.emplace(rows.rows, rows.plain, source_code, std::move(marks));
  }

  table.files.resize(entries.languages.size());
  // Set for a language file that holds no file to read: it leaves the columns for the notes.
  std::vector<std::optional<std::string>> unread(table.files.size());
  // Each column's file as it was before it was read, when it had settled: the key it is kept by.
  std::vector<std::optional<FileStamp>> stamps(table.files.size());
  const long long now_ns = cache != nullptr ? cache->Now() : 0;
  // Each thread reads its files into one buffer, whose pages are touched once; this one's is
  // the source's.
  OnWorkersFrom<std::string>(table.files.size(), std::move(read->buffer), [&](std::size_t i, std::string& buffer) {
    FileColumn& column = table.files[i];
    column.name = std::move(entries.languages[i].name);
    column.code = std::move(entries.languages[i].code);
    column.link = LinkOf(folder, column.name);
    if (i == source) return;  // it has every row it gives
    if (cache != nullptr) {
      // Taken before the file is read: a change while it is read gives the next load another stamp.
      stamps[i] = SettledStampOf(folder + "/" + column.name, now_ns);
      if (stamps[i]) {
        if (auto kept = cache->Find(context, column.name, *stamps[i])) {
          kept->link = std::move(column.link);
          column = std::move(*kept);
          return;
        }
      }
    }
    auto bytes = ReadLanguageBytes(folder, column.name, buffer);
    std::expected<std::vector<std::size_t>, Unread> missing = std::unexpected(Unread{});
    if (bytes) {
      auto checking = checks->ForFile(column);
      missing = MissingRows(column.name, *bytes, *finder, checking, 0);
      if (missing) {
        column.missing = std::move(*missing);
        std::move(checking).Finish();
        return;
      }
    } else {
      missing = std::unexpected(std::move(bytes.error()));
    }
    if (missing.error().entry) {
      unread[i] = std::move(missing.error().reason);
    } else {
      column.read = FileRead::kError;
      column.reason = std::move(missing.error().reason);
    }
  });
  if (cache != nullptr) {
    std::map<std::string, std::pair<FileStamp, FileColumn>> columns;
    for (std::size_t i = 0; i < table.files.size(); ++i) {
      if (stamps[i] && !unread[i]) columns.emplace(table.files[i].name, std::pair{*stamps[i], table.files[i]});
    }
    cache->Replace(context, std::move(columns));
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < table.files.size(); ++i) {
    if (unread[i]) {
      notes.push_back({std::move(table.files[i].name), std::move(*unread[i])});
    } else {
      if (kept != i) table.files[kept] = std::move(table.files[i]);
      ++kept;
    }
  }
  table.files.resize(kept);
  table.rows = std::move(rows.rows);
  table.nested = rows.nested;
  table.others = std::move(entries.others);
  SortNotes(notes);
  table.notes = std::move(notes);
  return table;
}

}  // namespace

types::Result<types::KeyTable> ReadKeyTable(const std::string& folder, const SourceChoice& source,
                                            KeyTableCache* cache) {
  auto entries = ReadFolderEntries(folder);
  if (!entries) return std::unexpected(LogFailedLoad(std::move(entries.error())));
  auto table = KeyTableOf(folder, std::move(*entries), source, cache);
  if (!table) return std::unexpected(LogFailedLoad(std::move(table.error())));
  return table;
}

}  // namespace functions
