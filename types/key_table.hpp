#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace types {

// One row of the key table: an English key and its English text as the page shows it.
struct KeyRow {
  std::string key;
  std::string text;
};

// How a file's keys were told: by the members of the object its text defines, or, when its
// text is not one object, by the plain substring test.
enum class FileRead { kObject, kText };

struct FileColumn {
  std::string name;  // the folder entry's name, bytes as listed
  FileRead read = FileRead::kObject;
  std::string reason;                // why the file was read as text ("line 3, column 2: ..."); else empty
  std::vector<std::size_t> missing;  // ascending indexes of the rows the file lacks
};

// The English file's keys against every file of a folder.
struct KeyTable {
  std::vector<KeyRow> rows;
  std::vector<FileColumn> files;
};

std::string_view ReadName(FileRead read);  // "object" or "text"

// The page's form as compact JSON text, "folder" only when given (the folder it was read from):
//   {"folder":"/web/locales","keys":[...],"texts":[...],"files":[{"name","read","reason" (text only),"missing":[0,5]}]}
// Names go out as bytes made valid UTF-8; keys and texts, which the reader decoded, keep a
// lone surrogate as its escape. Written directly: at 10,000 rows a JSON tree would cost
// several times the writing.
std::string ToJsonText(const KeyTable& table, std::string_view folder = {});

}  // namespace types
