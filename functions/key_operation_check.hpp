#pragma once
// The safety net under every rule of an operation on keys: the new bytes read back.
#include <vector>

#include "functions/key_operation.hpp"
#include "functions/key_operation_edit.hpp"
#include "functions/language_file.hpp"
#include "types/error.hpp"

namespace functions {

// Reads `change.after` back as `syntax` and checks that it holds exactly what `before` held with
// the moves made: every other value at its path as it was, each moved value at its new path,
// nothing at the old ones, the sections the change made and took away as it says. Refused with
// the first path that differs.
types::Result<> CheckKeyChange(const LanguageFile& before, FileSyntax syntax, const std::vector<KeyMove>& moves,
                               const FileKeyChange& change);

}  // namespace functions
