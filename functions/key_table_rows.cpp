#include "functions/key_table_rows.hpp"

namespace functions {

SourceRows RowsOf(const LanguageFile& source) {
  SourceRows rows;
  source.Visit([&](std::string_view path, const Value& value) {
    if (value.kind == ValueKind::kObject) {
      rows.nested = true;
      if (!value.members.empty()) {
        rows.objects.push_back(SourceRows::Object{std::string(path), rows.rows.size()});
        return true;
      }
    }
    rows.rows.push_back(types::KeyRow{std::string(path), value.text});
    rows.plain.push_back(value.kind == ValueKind::kText);
    return true;
  });
  return rows;
}

RowFinder::RowFinder(const SourceRows& source) : rows_(source.rows.size()) {
  // The source's order again: each object just before the row that follows it.
  order_.reserve(source.rows.size() + source.objects.size());
  auto object = source.objects.begin();
  for (std::size_t row = 0; row <= source.rows.size(); ++row) {
    for (; object != source.objects.end() && object->next_row == row; ++object) order_.emplace_back(object->path, kNoRow);
    if (row < source.rows.size()) order_.emplace_back(source.rows[row].key, row);
  }
  place_of_.reserve(order_.size());
  for (std::size_t place = 0; place < order_.size(); ++place) place_of_.emplace(order_[place].first, place);
}

std::vector<std::size_t> RowFinder::Missing(const LanguageFile& file) const { return Missing(file, nullptr); }

std::vector<std::size_t> RowFinder::Missing(const LanguageFile& file,
                                            const std::function<void(std::size_t row, const Value& value)>& told) const {
  std::vector<bool> held(rows_, false);
  std::size_t next = 0;
  file.Visit([&](std::string_view path, const Value& value) {
    std::size_t place = next;
    if (place >= order_.size() || order_[place].first != path) {
      const auto found = place_of_.find(path);
      // Nothing of the source lies at or below this path.
      if (found == place_of_.end()) return false;
      place = found->second;
    }
    next = place + 1;
    const std::size_t row = order_[place].second;
    if (row == kNoRow) return true;  // the rows below are told by the members
    if (told && !held[row]) told(row, value);
    held[row] = true;
    // Below a row the source has nothing more to find.
    return false;
  });
  std::vector<std::size_t> missing;
  for (std::size_t row = 0; row < held.size(); ++row) {
    if (!held[row]) missing.push_back(row);
  }
  return missing;
}

}  // namespace functions
