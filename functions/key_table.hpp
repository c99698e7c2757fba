#pragma once
#include <string>

#include "functions/key_table_cache.hpp"
#include "types/error.hpp"
#include "types/key_table.hpp"

namespace functions {

// Which language file gives the table its rows.
struct SourceChoice {
  // A file name or a language code (FindLanguage); empty for the folder's default
  // (DefaultSource).
  std::string wanted;
  // When the folder holds nothing `wanted` names, the default instead of a failure: a source
  // remembered from an earlier load may since have been renamed or removed.
  bool fall_back = false;
};

// The folder's key table: the rows are the source file's leaves in its order, and each
// language file of the folder lacks the rows at whose path it has no value; a file the reader
// cannot take is a column that says why. A name that holds no file to read (a folder, a link
// leading nowhere, a file too large or closed to us) is no column but a note with why, as is a
// copy of old bytes a write left; every other file still loads, and a source of that kind gives
// way to the next the choice allows. A column reached through a link out of the folder names
// its real file. The folder's other entries are listed by name. Every file is read with the
// one reader (LanguageFile).
// Fails with ListFolder's errors, with kNoDefaultSource, "the folder holds no <wanted>
// language file", the source's own reason when it cannot be read, or "<source>: <why>" when
// no source but one that holds no file is left; every failure also gets the dated line on
// standard error that goes with a failed load.
// With a `cache`, a language file whose stamp is the one it had when the cache's last load of
// the same folder, source and marks read it is not read again: its column is the kept one. The
// cache then holds this load's columns.
types::Result<types::KeyTable> ReadKeyTable(const std::string& folder, const SourceChoice& source = {},
                                            KeyTableCache* cache = nullptr);

}  // namespace functions
