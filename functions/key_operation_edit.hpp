#pragma once
// What an operation on keys does to the bytes of one language file. A member taken away goes
// with its lines, and with a comment on the line right above it that belongs to it; a member
// moved keeps its value's source as it is written (quotes, escapes, comments inside a section)
// and goes where WithMembersAdded puts a new member; a section a move leaves empty goes too.
// Nothing else changes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "functions/key_operation.hpp"
#include "functions/language_file.hpp"
#include "functions/member_write.hpp"
#include "types/error.hpp"

namespace functions {

// What a file holds in the way of a key's new path.
struct PathObstacle {
  enum class Kind { kNone, kTaken, kBelowValue };
  Kind kind = Kind::kNone;
  std::string section;  // kBelowValue: the path text of the value that is no section
};

// For every move, what `file` holds in the way of its new path (kNone for a delete).
std::vector<PathObstacle> ObstaclesIn(const LanguageFile& file, const std::vector<KeyMove>& moves);

struct FileKeyChange {
  std::vector<ByteEdit> edits;  // of the old bytes, in order, none overlapping
  std::string after;            // the bytes with the edits made
  std::size_t keys = 0;         // how many of the moves' keys the file holds
  // Path texts of the sections a move left empty and took away, and of those it made.
  std::vector<std::string> vanished;
  std::vector<std::string> created;
};

// The moves made in `bytes`, which read as `file`; a key the file does not hold is passed
// over. Refused when a key's member is not written in the file's own object literals (it
// comes from a spread, or its section is not written as an object) or its new path cannot be
// placed (WithMembersAdded's refusals). Nothing here reads the result back: CheckKeyChange
// (key_operation_check.hpp) does.
types::Result<FileKeyChange> ChangeKeys(std::string_view bytes, const LanguageFile& file,
                                        const std::vector<KeyMove>& moves);

}  // namespace functions
