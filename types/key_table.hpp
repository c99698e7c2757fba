#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace types {

// One row of the key table: a leaf of the source file (a value that is no object, or an
// empty object), keyed by its path text ("home.title", "\"a.b\".c"), with the source's text
// as the page shows it.
struct KeyRow {
  std::string key;
  std::string text;
};

// Something wrong with a translation that is there: a placeholder lost, a tag left open, a
// text left as the source has it.
struct Problem {
  std::size_t row = 0;
  std::string kind;    // "placeholder", "icu", "tag", "empty", "spaces" or "identical"
  std::string reason;  // what differs, naming it: "lacks {{title}}, which en_US has"
};

// Whether a file's object was read, or the reader could not take the file.
enum class FileRead { kObject, kError };

struct FileColumn {
  std::string name;  // the folder entry's name, bytes as listed
  std::string code;  // its language code
  FileRead read = FileRead::kObject;
  // kError: why, naming the file, the place and the forms that are read; else empty.
  std::string reason;
  // kObject: ascending indexes of the rows the file has no value for. kError: none, as
  // nothing is known of the file.
  std::vector<std::size_t> missing;
  // Where the file really is when a symbolic link takes it out of the folder: writes to the
  // column change that file, which the user should know. Empty otherwise.
  std::string link = {};
  // kObject: what is wrong with the texts it has, by ascending row, a row's problems in a fixed
  // order of kinds.
  std::vector<Problem> problems = {};
  // kObject: ascending rows whose text reads as the source's and that the team marked as
  // meant so; they have no "identical" problem.
  std::vector<std::size_t> meant = {};
};

// An entry of the folder the table names with why it is no column: one named like a language
// file that holds no file to read ("it_IT.js": "a symbolic link to /x/it.js, which does not
// exist"), or a copy of old bytes that a write which did not finish left beside its file.
struct EntryNote {
  std::string name;  // the entry's name in the folder, or "<language folder>/<name>"
  std::string reason;
  // A copy left over rather than a language that cannot be read: it lacks no key.
  bool leftover = false;
};

// The source file's leaves against every language file of a folder.
struct KeyTable {
  std::string source;   // the source file's name
  bool nested = false;  // whether the source holds an object below its root
  std::vector<KeyRow> rows;
  std::vector<FileColumn> files;    // every language file, the source too, in byte order of name
  std::vector<std::string> others;  // the folder's other entries, in byte order
  std::vector<EntryNote> notes = {};  // in byte order of name
};

std::string_view ReadName(FileRead read);  // "object" or "error"
std::string_view NoteKind(const EntryNote& note);  // "unread" or "leftover"

// The page's form as compact JSON text, "folder" only when given (the folder it was read from):
//   {"folder":"/web/locales","source":"en_US.js","nested":true,"keys":[...],"texts":[...],
//    "files":[{"name","code","read":"object","missing":[0,5]},{"name","code","read":"error","reason"}],
//    "languages":["de_DE.js","en_US.js"],"others":["README.md"]}
// A file reached through a link out of the folder also has "link":"/real/path"; a file with
// problems "problems":{"rows":[3,3,8],"found":[0,1,0],"distinct":[{"kind":"placeholder","reason":
// "…"},{"kind":"spaces","reason":"…"}]}, each problem's row (in the order of `problems`) and the
// index of its kind and reason among the distinct ones; and one with texts marked as meant
// "meant":[rows] (neither is written when empty). A table
// with notes ends in "notes":[{"name","reason","kind":"unread"|"leftover"}]; neither is
// written otherwise.
// Names go out as bytes made valid UTF-8; keys and texts, which the reader decoded, keep a
// lone surrogate as its escape. Written directly: at 10,000 rows a JSON tree would cost
// several times the writing.
std::string ToJsonText(const KeyTable& table, std::string_view folder = {});

}  // namespace types
