#pragma once
// Which entries of a language folder are language files, told by their names alone, and which
// of them gives the table its rows. A project keeps its README, an index module or the
// editor's droppings beside its languages; those are listed, but never read as a language.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/folder.hpp"
#include "types/error.hpp"

namespace functions {

// The language code a file name stands for, or nothing when the name is no language file's:
// "de_DE" for "de_DE.js", "zh-Hant-TW" for "zh-Hant-TW.json", "es-419" for "es-419.ts".
// A code is a language of 2 or 3 letters, then optionally a script of 4 letters, then
// optionally a region of 2 letters or 3 digits, then variants of 5 to 8 letters or digits
// ("de-DE-formal"), joined by "_" or "-". Each part is taken in
// the case BCP 47 writes it (en, Hant, US), all lower case or all upper case; a part of mixed
// case ("En", "hANT") is a word rather than a code. The extension is one the reader reads
// (SyntaxOfName).
std::optional<std::string_view> LanguageCodeOf(std::string_view name);

// The code a language folder's name stands for: the code alone ("de", "pt-BR").
std::optional<std::string> FolderLanguageCode(std::string_view name);

// The code of a table's column by its name: a language file's ("de_DE.js"), or a language
// folder's (FolderLanguageCode).
std::optional<std::string> ColumnCodeOf(std::string_view name);

// Whether two codes name the same language however they are written: case and the choice of
// "_" or "-" aside ("pt_BR", "pt-BR", "PT_br").
bool SameLanguageCode(std::string_view a, std::string_view b);

struct LanguageFileName {
  std::string name;  // the folder entry's name, bytes as listed
  std::string code;  // its language code
};

// A folder's entries sorted into language files and the rest, each list in byte order of name.
struct FolderEntries {
  std::vector<LanguageFileName> languages;
  // Entries that are no language file: other names, and folders whatever their name.
  std::vector<std::string> others;
  // Copies of old bytes that a write which did not finish left beside their files
  // (".de_DE.js.keep-…"): neither languages nor others, but named so that they can be taken
  // back. Only ReadFolderEntries fills them.
  std::vector<std::string> kept_copies = {};
};

// `entries` (in byte order, as ListFolder answers them) sorted into the two lists.
FolderEntries SortEntries(std::vector<FolderEntry> entries);

// The folder listed and sorted, with its kept copies; fails with ListFolder's errors.
types::Result<FolderEntries> ReadFolderEntries(const std::string& folder);

// The source the folder has when none is chosen: the en_US file, else the en-US one, else the
// en one; the index into `languages`, or nothing when there is none. A code written in other
// case ("en_us") comes after every code written as BCP 47 writes it.
std::optional<std::size_t> DefaultSource(const std::vector<LanguageFileName>& languages);

// The language file `wanted` names: a file name of the list, else a code, matched exactly
// first and then as SameLanguageCode matches it. The index into `languages`, or nothing.
std::optional<std::size_t> FindLanguage(const std::vector<LanguageFileName>& languages, std::string_view wanted);

inline constexpr std::string_view kNoDefaultSource = "the folder holds no en_US, en-US or en language file";

// The language files of a folder by code: "de_DE" → "de_DE.js". When two files share a code
// (de_DE.js beside de_DE.json) the first in byte order of name has it, as everywhere else
// that picks one of them.
using LanguageFiles = std::map<std::string, std::string, std::less<>>;
types::Result<LanguageFiles> LanguageFilesOf(const std::string& folder);

// The file of `code` among `files`: its own code first, else a code that SameLanguageCode
// matches (the configuration's "de_DE" finds "de-DE.json"). Nothing when the folder has none.
std::optional<std::string> FileOfLanguage(const LanguageFiles& files, std::string_view code);

}  // namespace functions
