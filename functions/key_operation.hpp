#pragma once
// Operations on keys that act on every language file of a folder at once: a key renamed (a
// leaf, or a section with everything in it), keys moved into another section, keys deleted.
// Here is what an operation is and what it asks of its keys before any file is looked at.
#include <optional>
#include <string>
#include <vector>

#include "functions/language_file.hpp"
#include "types/error.hpp"

namespace functions {

enum class KeyOperationKind { kRename, kMove, kDelete };

struct KeyOperation {
  KeyOperationKind kind = KeyOperationKind::kDelete;
  std::vector<KeyPath> keys;
  // A rename: the key's new path. A move: the section the keys go into, empty for the top level.
  KeyPath to;
};

// One key's part in an operation: where it is, and where it goes (nothing when it is deleted).
struct KeyMove {
  KeyPath from;
  std::optional<KeyPath> to;
};

// The operation key by key, or why it can never be done, whatever the files hold: no key, a
// rename of more than one key, a key that is empty, given twice or inside another one given;
// a new path that is empty, has an empty segment or a segment no key may have (SegmentRefusal),
// is the key's own path or lies inside it; two keys moved to the same path.
types::Result<std::vector<KeyMove>> MovesOf(const KeyOperation& operation);

// Whether `path` is `section` or lies inside it.
bool IsWithin(const KeyPath& path, const KeyPath& section);

// The operation as one text, the same for the same operation however it was written: what a
// preview and the write after it compare.
std::string OperationText(const KeyOperation& operation);

}  // namespace functions
