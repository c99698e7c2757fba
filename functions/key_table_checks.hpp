#pragma once
// The checks of the texts a table's files hold against the source's: the source's side worked
// out once, each file's on the thread that reads it.
#include <cstddef>
#include <cstdint>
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
  // the checks unchanged (their texts are viewed, not copied); `source_code` is the source file's language code.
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
  // What the checks hold a row's translations against: most source texts are plain, kept in a
  // few bytes that view the row's text; the others are worked out in full, in their part.
  struct RowSource {
    enum Kind : std::uint8_t { kNone, kPlain, kFull };
    PlainSource plain;  // a kPlain row's; a kFull row's index in its part's `full` as `full_index`
    std::uint32_t full_index = 0;
    Kind kind = kNone;
  };
  struct Part {
    std::vector<RowSource> rows;
    std::vector<SourceText> full;
  };
  void CheckRow(std::size_t row, std::string_view translation, const TranslationChecker& checker,
                std::vector<Finding>& found) const;

  static constexpr std::size_t kPart = 4096;
  // The rows' sources, in parts of kPart rows.
  std::vector<Part> parts_;
  std::size_t rows_count_ = 0;
  std::string source_code_;
  MeantMarks marks_;
};

}  // namespace functions
