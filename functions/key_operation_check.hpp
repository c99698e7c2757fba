#pragma once
// The safety net under every rule of an operation on keys: the new bytes read back.
#include <string_view>
#include <vector>

#include "functions/key_operation.hpp"
#include "functions/key_operation_edit.hpp"
#include "functions/language_file.hpp"
#include "functions/values_digest.hpp"
#include "types/error.hpp"

namespace functions {

// What `before` should hold once `change` made the moves: every other value at its path as it
// was, each moved value at its new path, nothing at the old ones, the sections the change made
// and took away as it says. Worked out before the new bytes are read, so that the old reading can
// go first and the new one take its memory: on a file of thousands of keys a reading costs far
// more in fresh memory than in parsing.
ValuesDigest ExpectedValues(const LanguageFile& before, const std::vector<KeyMove>& moves, const FileKeyChange& change);

// Reads `change.after` back as `syntax` and checks that it holds exactly `expected`. Refused
// otherwise, with the first path that differs: `before` (the old bytes) is read again to name it.
types::Result<> CheckKeyChange(std::string_view before, FileSyntax syntax, const std::vector<KeyMove>& moves,
                               const FileKeyChange& change, const ValuesDigest& expected);

}  // namespace functions
