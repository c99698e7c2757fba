#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "types/error.hpp"
#include "types/lang.hpp"

namespace functions {

struct FolderEntry {
  std::string name;  // bytes as listed
  // A folder, or a link to one: never a language file, whatever its name.
  bool is_folder = false;
};

// The entries of the folder at `path`, sorted by name byte by byte, without "." and ".." and
// without our own files on their way in (IsOwnTemporaryName). The copies of old bytes that a
// write which did not finish left (SafetyCopyBase) go to `kept_copies` when given, in byte
// order. Not logged.
types::Result<std::vector<FolderEntry>> ListFolder(const std::string& path,
                                                   std::vector<std::string>* kept_copies = nullptr);

// The bytes of the entry at `path`: a regular file's whole text (at most
// kMaxLanguageFileBytes), nothing for a pipe, device or socket, which hold no text of a file
// and could wait or run on for ever. Not logged.
types::Result<std::string> ReadEntryBytes(const std::string& path);
// The same into `buffer`, whose room is used again (a fresh buffer's pages cost a fault each,
// file after file): the bytes are a view of it, valid until it is next used. Answers and
// errors are ReadEntryBytes's.
types::Result<std::string_view> ReadEntryBytes(const std::string& path, std::string& buffer);

// One Lang per entry of the folder, sorted by name byte by byte, each with its first
// "export default" removed. All or nothing: the first failure is returned (and logged).
types::Result<std::vector<types::Lang>> OpenFolder(const std::string& path);

// The file's bytes less the first "export default".
types::Result<std::string> ReadFile(const std::string& path);

}  // namespace functions
