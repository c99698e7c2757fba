#include "functions/key_table_rows.hpp"

#include <algorithm>
#include <cstdint>

#include "functions/json5_reader.hpp"
#include "functions/language_file_leaves.hpp"
#include "functions/same_bytes.hpp"

namespace functions {
namespace {

// RowsOf's walk, member by member as the quick reading meets them.
class RowsSink final : public LeafSink {
 public:
  // Room for about `count` rows, so that they are not moved as they come.
  void Reserve(std::size_t count) {
    rows_.rows.reserve(count);
    rows_.plain.reserve(count);
  }

  Next Object(std::string_view key) override {
    const std::size_t mark = path_.size();
    if (!Enter(key)) return Next::kStop;
    rows_.nested = true;
    // Taken for an object with members; one that turns out empty is a row instead (Leave).
    rows_.objects.push_back(SourceRows::Object{path_, rows_.rows.size()});
    marks_.push_back(mark);
    return Next::kDescend;
  }

  void Leave() override {
    const SourceRows::Object& object = rows_.objects.back();
    if (object.path == path_ && object.next_row == rows_.rows.size()) {
      rows_.rows.push_back(types::KeyRow{std::move(rows_.objects.back().path), ""});
      rows_.plain.push_back(false);
      rows_.objects.pop_back();
    }
    path_.resize(marks_.back());
    marks_.pop_back();
  }

  Next Text(std::string_view key, std::string_view text) override {
    const std::size_t mark = path_.size();
    if (!Enter(key)) return Next::kStop;
    rows_.rows.push_back(types::KeyRow{path_, std::string(text)});
    rows_.plain.push_back(true);
    path_.resize(mark);
    return Next::kSkip;
  }

  // The rows as met, repeated paths and all.
  SourceRows AsMet() && { return std::move(rows_); }

  // The rows, unless a path came twice: a key met again takes the first one's place.
  std::optional<SourceRows> Rows() && {
    PathIndex seen(rows_.rows.size() + rows_.objects.size());
    for (const types::KeyRow& row : rows_.rows) {
      if (!seen.Insert(row.key, 0)) return std::nullopt;
    }
    for (const SourceRows::Object& object : rows_.objects) {
      if (!seen.Insert(object.path, 0)) return std::nullopt;
    }
    return std::move(rows_);
  }

 private:
  // Whether the member takes its place as written: an array index would go first.
  bool Enter(std::string_view key) {
    if (!key.empty() && std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) return false;
    AppendPathSegment(path_, key);
    return true;
  }

  SourceRows rows_;
  std::string path_;
  std::vector<std::size_t> marks_;
};

}  // namespace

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

std::optional<SourceRows> PlainRowsOf(std::string_view bytes, FileSyntax syntax, Repeats repeats) {
  RowsSink sink;
  // A language file is mostly one member a line.
  sink.Reserve(json5::LinesIn(bytes));
  if (ReadPlainLeaves(bytes, syntax, sink, PlainForms::kNamedToo) != PlainRead::kRead) return std::nullopt;
  if (repeats == Repeats::kLeftToFinder) return std::move(sink).AsMet();
  return std::move(sink).Rows();
}

RowFinder::RowFinder(const SourceRows& source) : rows_(source.rows.size()) {
  // The source's order again: each object just before the row that follows it, its paths side
  // by side in one text, read in turn as each file is.
  std::size_t size = 0;
  for (const types::KeyRow& row : source.rows) size += row.key.size();
  for (const SourceRows::Object& object : source.objects) size += object.path.size();
  // Room for every path at once: the bytes never move, and each is viewed as it is added.
  paths_.resize(size);
  order_.reserve(source.rows.size() + source.objects.size());
  char* end = paths_.data();
  const auto add = [&](std::string_view path, std::size_t row) {
    order_.emplace_back(std::string_view(end, path.size()), row);
    end = std::copy(path.begin(), path.end(), end);
  };
  auto object = source.objects.begin();
  for (std::size_t row = 0; row <= source.rows.size(); ++row) {
    for (; object != source.objects.end() && object->next_row == row; ++object) add(object->path, kNoRow);
    if (row < source.rows.size()) add(source.rows[row].key, row);
  }
  place_of_ = PathIndex(order_.size());
  // A path met again keeps the first one's place; the finder is then of no use (repeats()).
  for (std::size_t place = 0; place < order_.size(); ++place) {
    if (!place_of_.Insert(order_[place].first, place)) repeats_ = true;
  }
  // Each place's object and last segment. Places come depth first, so the object of one is the
  // nearest object before it that its path lies below.
  parent_.reserve(order_.size());
  key_of_.reserve(order_.size());
  std::vector<std::size_t> objects;
  for (std::size_t place = 0; place < order_.size(); ++place) {
    const std::string_view path = order_[place].first;
    const auto below = [&](std::size_t object) {
      const std::string_view prefix = order_[object].first;
      return path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '.';
    };
    while (!objects.empty() && !below(objects.back())) objects.pop_back();
    parent_.push_back(objects.empty() ? kNoRow : objects.back());
    const std::string_view segment = path.substr(objects.empty() ? 0 : order_[objects.back()].first.size() + 1);
    // The key itself: a segment in quotes is its key written as a JSON string.
    std::string_view key = segment;
    // Mostly a key in quotes only for its dots: with no escape, its bytes are the key's.
    const std::string_view inside =
        segment.size() >= 2 && segment.ends_with('"') ? segment.substr(1, segment.size() - 2) : std::string_view();
    if (segment.starts_with('"') && segment.size() >= 2 && segment.ends_with('"') &&
        inside.find_first_of("\\\"") == std::string_view::npos) {
      key = inside;
    } else if (segment.starts_with('"')) {
      const auto parsed = ParsePathText(segment);
      if (parsed && parsed->size() == 1) {
        key = decoded_keys_.emplace_back((*parsed)[0]);
      } else {
        parent_.back() = kNoPlace;  // never the next place by its key: only by its path
      }
    }
    key_of_.push_back(key);
    if (order_[place].second == kNoRow) objects.push_back(place);
  }
}

std::vector<std::size_t> RowFinder::Missing(const LanguageFile& file) const { return Missing(file, nullptr); }

std::vector<std::size_t> RowFinder::Missing(const LanguageFile& file,
                                            const std::function<void(std::size_t row, const Value& value)>& told) const {
  std::vector<bool> held(rows_, false);
  std::size_t next = 0;
  file.Visit([&](std::string_view path, const Value& value) {
    const auto found = PlaceOf(path, next);
    // Nothing of the source lies at or below this path.
    if (!found) return false;
    const std::size_t place = *found;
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

// The walk of Missing, member by member as the quick reading meets them.
class RowFinder::PlainSink final : public LeafSink {
 public:
  PlainSink(const RowFinder& finder, const std::function<void(std::size_t, std::string_view)>& told)
      : finder_(finder), told_(told), held_(finder.rows_, 0), met_(finder.order_.size(), 0) {}

  Next Object(std::string_view key) override {
    const auto place = Enter(key);
    if (!place) return Next::kSkip;
    if (met_[*place]) return Next::kStop;
    met_[*place] = true;
    const std::size_t row = finder_.order_[*place].second;
    if (row == kNoRow) {
      objects_.push_back(object_);
      object_ = *place;
      return Next::kDescend;
    }
    // An object where the source has a row: held, and no text to check.
    held_[row] = true;
    return Next::kSkip;
  }

  void Leave() override {
    object_ = objects_.back();
    objects_.pop_back();
  }

  Next Text(std::string_view key, std::string_view text) override {
    const auto place = Enter(key);
    if (!place) return Next::kSkip;
    if (met_[*place]) return Next::kStop;
    met_[*place] = true;
    const std::size_t row = finder_.order_[*place].second;
    // A text where the source has an object holds none of the rows below it.
    if (row != kNoRow) {
      held_[row] = true;
      if (told_) told_(row, text);
    }
    return Next::kSkip;
  }

  std::vector<std::size_t> Missing() const {
    std::vector<std::size_t> missing;
    for (std::size_t row = 0; row < held_.size(); ++row) {
      if (!held_[row]) missing.push_back(row);
    }
    return missing;
  }

 private:
  // The place of the member `key` of the object being read. The usual file has the source's
  // next place here: the same object and the same key. Any other member's path is built from
  // its object's and looked up.
  std::optional<std::size_t> Enter(std::string_view key) {
    const RowFinder& finder = finder_;
    std::optional<std::size_t> place;
    if (next_ < finder.order_.size() && finder.parent_[next_] == object_ && SameBytes(finder.key_of_[next_], key)) place = next_;
    if (!place) {
      path_.assign(object_ == kNoRow ? std::string_view() : finder.order_[object_].first);
      AppendPathSegment(path_, key);
      place = finder.place_of_.Find(path_);
    }
    if (place) next_ = *place + 1;
    return place;
  }

  const RowFinder& finder_;
  const std::function<void(std::size_t, std::string_view)>& told_;
  // A byte each rather than a bit: set and tested at every member.
  std::vector<std::uint8_t> held_;
  std::vector<std::uint8_t> met_;  // per place: a second member there is a repeated key
  std::size_t object_ = kNoRow;       // the place of the object being read; kNoRow: the root
  std::vector<std::size_t> objects_;  // the places of the objects around it
  std::string path_;                  // room to build a path in
  std::size_t next_ = 0;
};

std::optional<std::vector<std::size_t>> RowFinder::MissingPlain(
    std::string_view bytes, FileSyntax syntax, const std::function<void(std::size_t, std::string_view)>& held) const {
  PlainSink sink(*this, held);
  if (ReadPlainLeaves(bytes, syntax, sink, PlainForms::kNamedToo) != PlainRead::kRead) return std::nullopt;
  return sink.Missing();
}

}  // namespace functions
