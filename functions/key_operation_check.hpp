#pragma once
// The safety net under every rule of an operation on keys: the new bytes read back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "functions/key_operation.hpp"
#include "functions/key_operation_edit.hpp"
#include "functions/language_file.hpp"
#include "types/error.hpp"

namespace functions {

// A file's values as a whole, in any order: their count and two sums of a digest of each path
// with its value, so that two files compare in one pass over each with nothing kept per value;
// values that differ leave different sums but by a chance of one in 2^64.
struct ValuesSum {
  std::size_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t square_sum = 0;

  void Add(std::string_view path, ValueKind kind, std::string_view text);
  bool operator==(const ValuesSum&) const = default;
};

// What `before` should hold once `change` made the moves: every other value at its path as it
// was, each moved value at its new path, nothing at the old ones, the sections the change made
// and took away as it says. Worked out before the new bytes are read, so that the old reading can
// go first and the new one take its memory: on a file of thousands of keys a reading costs far
// more in fresh memory than in parsing.
ValuesSum ExpectedValues(const LanguageFile& before, const std::vector<KeyMove>& moves, const FileKeyChange& change);

// Reads `change.after` back as `syntax` and checks that it holds exactly `expected`. Refused
// otherwise, with the first path that differs: `before` (the old bytes) is read again to name it.
types::Result<> CheckKeyChange(std::string_view before, FileSyntax syntax, const std::vector<KeyMove>& moves,
                               const FileKeyChange& change, const ValuesSum& expected);

}  // namespace functions
