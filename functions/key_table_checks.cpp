#include "functions/key_table_checks.hpp"

#include <algorithm>

#include "functions/on_workers.hpp"

namespace functions {

TableChecks::TableChecks(const std::vector<types::KeyRow>& rows, const std::vector<bool>& plain,
                         std::string source_code, MeantMarks marks)
    : rows_(rows), source_code_(std::move(source_code)), marks_(std::move(marks)) {
  sources_.resize(rows.size());
  // Every file waits for the source's side, which takes a while for a large source: it is
  // worked out in parts on every core.
  constexpr std::size_t kPart = 4096;
  OnWorkers((rows.size() + kPart - 1) / kPart, [&](std::size_t part) {
    const std::size_t end = std::min(rows.size(), (part + 1) * kPart);
    for (std::size_t row = part * kPart; row < end; ++row) {
      if (row < plain.size() && plain[row]) sources_[row].emplace(rows[row].text);
    }
  });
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
  if (row >= checks_.sources_.size() || !checks_.sources_[row]) return;
  found_.clear();
  checker_.Check(*checks_.sources_[row], text, found_);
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
