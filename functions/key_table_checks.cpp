#include "functions/key_table_checks.hpp"

#include <algorithm>

#include "functions/on_workers.hpp"

namespace functions {

TableChecks::TableChecks(const std::vector<types::KeyRow>& rows, const std::vector<bool>& plain,
                         std::string source_code, MeantMarks marks)
    : rows_(rows), source_code_(std::move(source_code)), marks_(std::move(marks)) {
  // Every file waits for the source's side, which takes a while for a large source: it is
  // worked out in parts on every core, each part's memory first touched by the thread that
  // fills it.
  rows_count_ = rows.size();
  parts_.resize((rows.size() + kPart - 1) / kPart);
  OnWorkers(parts_.size(), [&](std::size_t part) {
    const std::size_t first = part * kPart;
    const std::size_t end = std::min(rows.size(), first + kPart);
    Part& filled = parts_[part];
    filled.rows.resize(end - first);
    for (std::size_t row = first; row < end; ++row) {
      if (row >= plain.size() || !plain[row]) continue;
      RowSource& source = filled.rows[row - first];
      if (auto plain_source = PlainSource::Of(rows[row].text)) {
        source.plain = *plain_source;
        source.kind = RowSource::kPlain;
      } else {
        source.full_index = static_cast<std::uint32_t>(filled.full.size());
        source.kind = RowSource::kFull;
        filled.full.emplace_back(rows[row].text);
      }
    }
  });
}

void TableChecks::CheckRow(std::size_t row, std::string_view translation, const TranslationChecker& checker,
                           std::vector<Finding>& found) const {
  if (row >= rows_count_) return;
  const Part& part = parts_[row / kPart];
  const RowSource& source = part.rows[row % kPart];
  if (source.kind == RowSource::kPlain) {
    checker.Check(source.plain, translation, found);
  } else if (source.kind == RowSource::kFull) {
    checker.Check(part.full[source.full_index], translation, found);
  }
}

TableChecks::OfFile::OfFile(const TableChecks& checks, types::FileColumn& column)
    : checks_(checks), column_(column), checker_(checks.source_code_, column.code) {}

void TableChecks::OfFile::Held(std::size_t row, const Value& value) {
  if (value.kind == ValueKind::kText) HeldText(row, value.text);
}

void TableChecks::OfFile::Rewind(Mark mark) {
  column_.problems.resize(mark.problems);
  column_.meant.resize(mark.meant);
}

void TableChecks::OfFile::HeldText(std::size_t row, std::string_view text) {
  found_.clear();
  checks_.CheckRow(row, text, checker_, found_);
  if (found_.empty()) return;
  for (Finding& finding : found_) {
    if (finding.kind == FindingKind::kIdentical && checks_.marks_.Identical(column_.code, checks_.rows_[row].key)) {
      column_.meant.push_back(row);
      continue;
    }
    column_.problems.push_back({row, std::string(FindingKindName(finding.kind)), std::move(finding.reason)});
  }
}

void TableChecks::OfFile::Finish() && {
  // The file's own order of members need not be the source's.
  std::ranges::stable_sort(column_.problems, {}, &types::Problem::row);
  std::ranges::sort(column_.meant);
}

}  // namespace functions
