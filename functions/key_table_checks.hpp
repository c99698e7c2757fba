#pragma once
// The checks of the texts a table's files hold against the source's: the source's side worked
// out once, each file's on the thread that reads it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/language_file.hpp"
#include "functions/meant_marks.hpp"
#include "functions/translation_checks.hpp"
#include "types/key_table.hpp"

namespace functions {

class TableChecks {
 public:
  // `rows` and `plain` (whether each row's value is a text) are the table's, and must outlive
  // the checks; `source_code` is the source file's language code.
  TableChecks(const std::vector<types::KeyRow>& rows, const std::vector<bool>& plain, std::string source_code,
              MeantMarks marks);

  // The checks of one file, whose column is `column`; one per file and thread.
  class OfFile {
   public:
    // Checks the file's value at a row: a text at a row whose source is a text too.
    void Held(std::size_t row, const Value& value);
    // The same for a text value given as its text alone.
    void HeldText(std::size_t row, std::string_view text);
    // How far the column's findings go, and a return to that point: a file whose quick
    // reading was given up on is checked again from its tree.
    struct Mark {
      std::size_t problems = 0;
      std::size_t meant = 0;
    };
    Mark Marked() const { return {column_.problems.size(), column_.meant.size()}; }
    void Rewind(Mark mark);
    // Puts the problems found and the rows marked meant in the column, by ascending row.
    void Finish() &&;

   private:
    friend class TableChecks;
    OfFile(const TableChecks& checks, types::FileColumn& column);
    const TableChecks& checks_;
    types::FileColumn& column_;
    TranslationChecker checker_;
    std::vector<Finding> found_;
  };
  OfFile ForFile(types::FileColumn& column) const { return OfFile(*this, column); }

 private:
  const std::vector<types::KeyRow>& rows_;
  // The source text of `row`, or null where it is no text.
  const SourceText* SourceOf(std::size_t row) const {
    if (row >= rows_count_) return nullptr;
    const auto& source = parts_[row / kPart][row % kPart];
    return source ? &*source : nullptr;
  }

  static constexpr std::size_t kPart = 4096;
  // One per row, none where it is no text, in parts of kPart rows.
  std::vector<std::vector<std::optional<SourceText>>> parts_;
  std::size_t rows_count_ = 0;
  std::string source_code_;
  MeantMarks marks_;
};

}  // namespace functions
