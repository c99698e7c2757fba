#pragma once
// A file's values compared as a whole: what a write checks when it reads its new bytes back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/language_file.hpp"
#include "functions/language_file_leaves.hpp"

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

// Digests each value a quick reading tells, its path built as LanguageFile::Visit builds it:
// for a reading that wants the digest beside something else of the same pass.
class ValuesDigestSink final : public LeafSink {
 public:
  Next Object(std::string_view key) override;
  void Leave() override;
  Next Text(std::string_view key, std::string_view text) override;
  const ValuesDigest& digest() const { return digest_; }

 private:
  std::string path_;
  std::vector<std::size_t> marks_;
  ValuesDigest digest_;
};

// The digest of the values of `bytes` (a whole file of `syntax`) by the quick tree-less reading
// (language_file_leaves.hpp), equal to the one a full reading gives; nothing where that reading
// gives way, and the file must be read whole to know.
std::optional<ValuesDigest> QuickValuesDigest(std::string_view bytes, FileSyntax syntax);

}  // namespace functions
