#pragma once
// The rows a source file gives the table, and which of them another file has a value for.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "functions/key_table_path_index.hpp"
#include "functions/language_file.hpp"
#include "types/key_table.hpp"

namespace functions {

struct SourceRows {
  std::vector<types::KeyRow> rows;  // the leaves, in the file's order
  // Per row: whether its value is a text, which the checks of translations read.
  std::vector<bool> plain;
  // The objects that hold leaves, which are no rows themselves, in the file's order.
  struct Object {
    std::string path;
    std::size_t next_row = 0;  // the row that follows it: its first leaf
  };
  std::vector<Object> objects;
  bool nested = false;  // an object below the root, empty or not
};

// Every value of `source` that is no object, and every empty object, as a row with its text.
SourceRows RowsOf(const LanguageFile& source);

// Who tells a path that a quick reading of a source meets twice, whose place only the tree knows.
enum class Repeats {
  kRefused,       // PlainRowsOf: it gives nothing
  kLeftToFinder,  // the rows are given as met; a RowFinder built from them tells (repeats())
};
// The same from the file's bytes read the quick way (ReadPlainLeaves), without a tree; nothing
// when the file does not read that way, or holds what only the tree puts in its place: a key
// met twice (unless `repeats` leaves that to the finder), or a key that page script puts first
// (an array index).
std::optional<SourceRows> PlainRowsOf(std::string_view bytes, FileSyntax syntax, Repeats repeats = Repeats::kRefused);

// Tells for one file at a time which rows it has no value for. It keeps its own copy of the
// paths of the rows and objects it is built from; files may be told on several threads at once.
class RowFinder {
 public:
  explicit RowFinder(const SourceRows& source);
  RowFinder(RowFinder&&) = default;
  RowFinder& operator=(RowFinder&&) = default;
  RowFinder(const RowFinder&) = delete;  // a copy's views would be the original's
  RowFinder& operator=(const RowFinder&) = delete;

  // Whether some path came twice among the rows and objects it was built from: rows read with
  // Repeats::kLeftToFinder that the tree must give instead. Such a finder's answers mean nothing.
  bool repeats() const { return repeats_; }

  // Ascending indexes of the rows at whose path `file` has no value. A value of any kind
  // counts, an object too: the page shows where the file has none.
  std::vector<std::size_t> Missing(const LanguageFile& file) const;
  // The same, telling `held` of each row the file has a value for, with that value.
  std::vector<std::size_t> Missing(const LanguageFile& file,
                                   const std::function<void(std::size_t row, const Value& value)>& held) const;
  // The same from the file's bytes, read the quick way (ReadPlainLeaves) without a tree,
  // telling `held` of each row whose value is a text; nothing when the file does not read that
  // way, `held` then having heard some of its rows or none. A key met twice on the way to a
  // row is given up on too: the later member's value stands, which only the tree tells.
  std::optional<std::vector<std::size_t>> MissingPlain(
      std::string_view bytes, FileSyntax syntax,
      const std::function<void(std::size_t row, std::string_view text)>& held) const;

 private:
  static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNoPlace = kNoRow - 1;
  class PlainSink;

  // The place of `path` in order_, trying `next` first; nothing when no path of the source is
  // at or below it.
  std::optional<std::size_t> PlaceOf(std::string_view path, std::size_t next) const {
    if (next < order_.size() && order_[next].first == path) return next;
    return place_of_.Find(path);
  }

  // The source's paths in the order it visits them, each with its row (kNoRow for an object
  // on the way to rows): other files mostly list their values in the source's order, so the
  // place after the last one found is tried first and only a value found elsewhere costs a
  // hash.
  // Every path of order_, one after the other; its bytes stay where they are when the finder
  // moves.
  std::vector<char> paths_;
  std::vector<std::pair<std::string_view, std::size_t>> order_;
  PathIndex place_of_;
  // Per place: the place of its object (kNoRow: the root), and the key of its last segment,
  // decoded where the path writes it in quotes (into decoded_keys_, whose texts stay where they
  // are).
  std::vector<std::size_t> parent_;
  std::vector<std::string_view> key_of_;
  std::deque<std::string> decoded_keys_;
  std::size_t rows_ = 0;
  bool repeats_ = false;
};

}  // namespace functions
