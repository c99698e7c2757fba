#pragma once
// A file's values compared as a whole: what a write checks when it reads its new bytes back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "functions/language_file.hpp"

namespace functions {

// A value as a change compares it and names it when it differs: its kind, and its text unless
// it is a section.
std::string ShownValue(ValueKind kind, std::string_view text);

// A file's values in any order: their count and two sums of a digest of each path with its
// value, so that two files compare in one pass over each with nothing kept per value; values
// that differ leave different sums but by a chance of one in 2^64.
struct ValuesDigest {
  std::size_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t square_sum = 0;

  // The value at `path` as one number.
  static std::uint64_t Of(std::string_view path, ValueKind kind, std::string_view text);

  void Add(std::uint64_t digest) {
    ++count;
    sum += digest;
    square_sum += digest * digest;
  }
  void Add(std::string_view path, ValueKind kind, std::string_view text) { Add(Of(path, kind, text)); }
  bool operator==(const ValuesDigest&) const = default;
};

// The digest of the values of `bytes` (a whole file of `syntax`) by the quick tree-less reading
// (language_file_leaves.hpp), equal to the one a full reading gives; nothing where that reading
// gives way, and the file must be read whole to know.
std::optional<ValuesDigest> QuickValuesDigest(std::string_view bytes, FileSyntax syntax);

}  // namespace functions
