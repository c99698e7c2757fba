#pragma once
// What a write's plan takes from a language folder besides the bytes of the files it changes:
// which file holds each language, and the source, whose sections decide what a typed key with
// dots means. Read as functions::ReadFolderLanguages reads them, in steps, so that a preview
// that reads the source as a column anyway reads it once, and a write can tell by a listing and
// a checksum that the folder still holds what its question's plan was made from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/add_members.hpp"
#include "functions/key_paths.hpp"
#include "functions/language_file.hpp"

namespace ui {

// The folder's languages without the source read yet (`found.source` empty, `found.nested`
// false); nothing listed for a folder that cannot be listed or whose path holds a NUL.
struct FolderListing {
  functions::FolderLanguages found;
  std::vector<std::string> listed;  // the language files' names, when it is no namespaced folder
  std::string source;               // the source's name, "" when none
};
FolderListing ListLanguages(std::string_view folder);

// The source's bytes, when they read, and what they read as, when that reads.
struct SourceRead {
  std::optional<std::string> bytes;
  std::optional<functions::LanguageFile> file;
};
SourceRead ReadSource(std::string_view folder, const std::string& name);

// Whether the source keeps sections of keys.
bool Nests(const functions::LanguageFile& source);

// What a plan was made from, as text to digest: the listing, the source's name and the size and
// checksum of its bytes (nothing when they could not be read).
void AppendShape(std::string& text, const std::vector<std::string>& listed, std::string_view source,
                 const std::optional<functions::BytesSeen>& source_seen);

// The size and checksum of the source's bytes now, nothing when they cannot be read.
std::optional<functions::BytesSeen> SourceSeenNow(std::string_view folder, const std::string& name);

}  // namespace ui
