#include "functions/key_operation_edit.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "functions/file_style.hpp"
#include "functions/lines.hpp"

namespace functions {
namespace {

using types::Error;
constexpr std::size_t kNone = std::string_view::npos;

std::unexpected<Error> Refused(std::string text) { return std::unexpected(Error::Plain(std::move(text))); }

std::size_t LineStartOf(std::string_view bytes, std::size_t at) {
  const std::size_t newline = at == 0 ? kNone : bytes.rfind('\n', at - 1);
  return newline == kNone ? 0 : newline + 1;
}

// One past the line feed that ends the line holding `at`, or the end of the bytes.
std::size_t NextLineStart(std::string_view bytes, std::size_t at) {
  const std::size_t newline = bytes.find('\n', at);
  return newline == kNone ? bytes.size() : newline + 1;
}

bool SameLine(std::string_view bytes, std::size_t from, std::size_t to) {
  return from >= to || bytes.substr(from, to - from).find('\n') == kNone;
}

std::size_t SpacesAfter(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
  return at;
}

// Only white space and comments follow `at` on its line.
bool RestOfLineBlank(std::string_view bytes, std::size_t at) {
  at = SpacesAfter(bytes, at);
  const std::string_view rest = bytes.substr(at);
  if (rest.empty() || rest.starts_with('\n') || rest.starts_with("\r\n") || rest == "\r") return true;
  if (rest.starts_with("//")) return true;
  if (!rest.starts_with("/*")) return false;
  const std::size_t close = bytes.find("*/", at + 2);
  return close != kNone && SameLine(bytes, at, close) && RestOfLineBlank(bytes, close + 2);
}

// A member that has its lines to itself: nothing but white space before it on its first line,
// nothing but white space and comments after it on its last.
bool HasOwnLines(std::string_view bytes, const ObjectLiteral::Entry& entry) {
  return StartsItsLine(bytes, entry.begin) && RestOfLineBlank(bytes, entry.end);
}

struct LineComment {
  std::size_t line_start = 0;
  std::string text;  // the comment without its indentation and line end
};

// The comment that belongs to entry k: alone on the line right above the member's first line, in
// the member's indentation, and after the member before it. A "// …" comment holding "*/" is
// left where it is, as it could not be written within a line.
std::optional<LineComment> CommentAbove(std::string_view bytes, const ObjectLiteral& object, std::size_t k) {
  const ObjectLiteral::Entry& entry = object.entries[k];
  const std::size_t line = LineStartOf(bytes, entry.begin);
  if (line == 0) return std::nullopt;
  const std::size_t above = LineStartOf(bytes, line - 1);
  const std::size_t bound = k > 0 ? object.entries[k - 1].end : object.open + 1;
  if (above < bound) return std::nullopt;
  std::string_view text = bytes.substr(above, line - 1 - above);
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::string_view indent = IndentOfLine(bytes, entry.begin);
  if (!text.starts_with(indent)) return std::nullopt;
  text.remove_prefix(indent.size());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const bool line_comment = text.starts_with("//") && text.find("*/") == kNone;
  const bool block = text.size() >= 4 && text.starts_with("/*") && text.find("*/") == text.size() - 2;
  if (!line_comment && !block) return std::nullopt;
  return LineComment{above, std::string(text)};
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The key of a member as the reader takes it, read off its bytes: at once for a name or a quoted
// key without escapes, as nearly every key is written; by the reader itself for the rest
// (escapes, numbers, computed keys). Nothing for a spread.
std::optional<std::string> KeyOfEntry(std::string_view bytes, const ObjectLiteral::Entry& entry, FileSyntax syntax) {
  if (entry.spread) return std::nullopt;
  if (entry.value_begin == entry.begin) return std::string(bytes.substr(entry.begin, entry.value_end - entry.begin));
  const std::string_view head = bytes.substr(entry.begin, entry.value_begin - entry.begin);
  const char first = head.front();
  if (first == '\'' || first == '"') {
    const std::size_t close = head.find_first_of(std::string_view(first == '"' ? "\"\\" : "'\\"), 1);
    if (close != kNone && head[close] == first) return std::string(head.substr(1, close - 1));
  } else if (IsNameByte(first) && !(first >= '0' && first <= '9')) {
    std::size_t end = 0;
    while (end < head.size() && IsNameByte(head[end])) ++end;
    const char after = end < head.size() ? head[end] : ':';
    if (after == ':' || after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '/') {
      return std::string(head.substr(0, end));
    }
  }
  const std::string snippet = syntax == FileSyntax::kJson ? "{" + std::string(head) + "0}"
                                                          : "export default {" + std::string(head) + "0}";
  auto read = LanguageFile::Read(snippet, syntax, LanguageFile::Texts::kDropped);
  if (!read || read->root().members.size() != 1) return std::nullopt;
  return read->root().members.front().key;
}

// The members of the file's object literals by key, read as they are asked for.
class KeyIndex {
 public:
  KeyIndex(std::string_view bytes, const LanguageFile& file) : bytes_(bytes), file_(file) {}

  // The entries of `literal` written with `key`, in order (more than one for a repeated key).
  const std::vector<std::size_t>& Entries(int literal, const std::string& key) {
    auto [place, fresh] = literals_.try_emplace(literal);
    if (fresh) {
      const ObjectLiteral& object = file_.objects()[static_cast<std::size_t>(literal)];
      for (std::size_t k = 0; k < object.entries.size(); ++k) {
        if (auto found = KeyOfEntry(bytes_, object.entries[k], file_.syntax())) place->second[*found].push_back(k);
      }
    }
    const auto found = place->second.find(key);
    return found == place->second.end() ? none_ : found->second;
  }

 private:
  std::string_view bytes_;
  const LanguageFile& file_;
  std::unordered_map<int, std::unordered_map<std::string, std::vector<std::size_t>>> literals_;
  const std::vector<std::size_t> none_;
};

// The bytes of the values inside `value` whose lines are their own content (texts, templates,
// expressions): a line that starts inside one keeps its indentation.
void CollectLeafSpans(const Value& value, std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  if (value.kind != ValueKind::kObject) {
    spans.emplace_back(value.begin, value.end);
    return;
  }
  for (const Member& member : value.members) CollectLeafSpans(*member.value, spans);
}

// bytes[begin, end) with every line after the first that starts with `old_indent`, outside the
// spans, starting with `indent` instead.
std::string Reindented(std::string_view bytes, std::size_t begin, std::size_t end, std::string_view old_indent,
                       std::string_view indent, const std::vector<std::pair<std::size_t, std::size_t>>& spans) {
  std::string out;
  out.reserve(end - begin);
  std::size_t copied = begin;
  for (std::size_t newline = bytes.find('\n', begin); newline != kNone && newline + 1 < end;
       newline = bytes.find('\n', newline + 1)) {
    const std::size_t line = newline + 1;
    const auto after = std::upper_bound(spans.begin(), spans.end(), std::make_pair(line, kNone));
    if (after != spans.begin() && std::prev(after)->first < line && line < std::prev(after)->second) continue;
    if (bytes.substr(line, old_indent.size()) != old_indent) continue;
    out.append(bytes.substr(copied, line - copied)).append(indent);
    copied = line + old_indent.size();
  }
  out.append(bytes.substr(copied, end - copied));
  return out;
}

// The value of a member as source that follows its new indentation; verbatim for a member that
// shares its line with others, whose indentation says nothing.
std::function<std::string(std::string_view)> SourceOf(std::string_view bytes, const ObjectLiteral::Entry& entry,
                                                       const Value& value) {
  const std::size_t begin = entry.value_begin;
  const std::size_t end = entry.value_end;
  if (!StartsItsLine(bytes, entry.begin) || bytes.substr(begin, end - begin).find('\n') == kNone) {
    return [text = std::string(bytes.substr(begin, end - begin))](std::string_view) { return text; };
  }
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  CollectLeafSpans(value, spans);
  std::sort(spans.begin(), spans.end());
  return [bytes, begin, end, old_indent = std::string(IndentOfLine(bytes, entry.begin)),
          spans = std::move(spans)](std::string_view indent) {
    return Reindented(bytes, begin, end, old_indent, indent, spans);
  };
}

using Span = std::pair<std::size_t, std::size_t>;

// The bytes that go with the entries `gone` of `object`: a member with lines of its own goes
// with them (and its comment); one that shares its line goes with its comma and the space up to
// what follows, or with the comma before it when it is the last, so that neither "{," nor ",,"
// is left. JSON also loses the comma of the last member that stays.
void AddRemovals(std::string_view bytes, const ObjectLiteral& object, const std::set<std::size_t>& gone, bool json,
                 std::vector<Span>& spans) {
  const auto& entries = object.entries;
  const std::size_t count = entries.size();
  if (gone.size() == count && SameLine(bytes, object.open, object.close)) {
    spans.emplace_back(object.open + 1, object.close);
    return;
  }
  std::optional<std::size_t> last_kept;
  for (std::size_t k = 0; k < count; ++k) {
    if (!gone.contains(k)) {
      last_kept = k;
      continue;
    }
    const ObjectLiteral::Entry& entry = entries[k];
    const bool comma = entry.end > entry.value_end;
    if (HasOwnLines(bytes, entry)) {
      std::size_t from = LineStartOf(bytes, entry.begin);
      if (auto comment = CommentAbove(bytes, object, k)) from = comment->line_start;
      spans.emplace_back(from, NextLineStart(bytes, entry.end));
    } else if (comma && k + 1 < count && SameLine(bytes, entry.end, entries[k + 1].begin)) {
      spans.emplace_back(entry.begin, entries[k + 1].begin);
    } else if (last_kept && SameLine(bytes, entries[*last_kept].end, entry.begin)) {
      const ObjectLiteral::Entry& before = entries[*last_kept];
      spans.emplace_back(comma ? before.end : before.value_end, comma ? entry.end : entry.value_end);
    } else {
      spans.emplace_back(entry.begin, SpacesAfter(bytes, entry.end));
    }
  }
  if (json && last_kept && gone.contains(count - 1)) {
    const ObjectLiteral::Entry& last = entries[*last_kept];
    if (last.end > last.value_end) spans.emplace_back(last.end - 1, last.end);
  }
}

// The deepest section along `path` (its last segment aside) that the file writes as an object
// literal: where WithMembersAdded puts a member at `path`.
int AnchorLiteral(const LanguageFile& file, const KeyPath& path) {
  int literal = file.root().literal;
  const Value* at = &file.root();
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    at = at->Find(path[i]);
    if (at == nullptr || at->kind != ValueKind::kObject || at->literal < 0) break;
    literal = at->literal;
  }
  return literal;
}

const Value* SectionOf(const LanguageFile& file, const KeyPath& path, std::size_t length) {
  if (length == 0) return &file.root();
  return file.Find(KeyPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length)));
}

// The edits in order, overlapping removals joined; fails when an insertion would fall inside a
// removal.
types::Result<std::vector<ByteEdit>> Ordered(std::vector<ByteEdit> edits) {
  std::sort(edits.begin(), edits.end(),
            [](const ByteEdit& a, const ByteEdit& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
  std::vector<ByteEdit> ordered;
  ordered.reserve(edits.size());
  for (ByteEdit& edit : edits) {
    if (!ordered.empty() && edit.from < ordered.back().to) {
      if (edit.from == edit.to || !ordered.back().text.empty()) {
        return Refused("the change would put a key inside bytes it takes away; edit this file by hand");
      }
      ordered.back().to = std::max(ordered.back().to, edit.to);
      continue;
    }
    ordered.push_back(std::move(edit));
  }
  return ordered;
}

}  // namespace

std::vector<PathObstacle> ObstaclesIn(const LanguageFile& file, const std::vector<KeyMove>& moves) {
  std::vector<PathObstacle> obstacles(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!moves[i].to) continue;
    const KeyPath& to = *moves[i].to;
    const Value* at = &file.root();
    for (std::size_t j = 0; j < to.size(); ++j) {
      at = at->Find(to[j]);
      if (at == nullptr) break;
      if (j + 1 == to.size()) {
        obstacles[i].kind = PathObstacle::Kind::kTaken;
      } else if (at->kind != ValueKind::kObject) {
        obstacles[i] = {PathObstacle::Kind::kBelowValue,
                        PathText(KeyPath(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(j + 1)))};
        break;
      }
    }
  }
  return obstacles;
}

types::Result<FileKeyChange> ChangeKeys(std::string_view bytes, const LanguageFile& file,
                                        const std::vector<KeyMove>& moves) {
  KeyIndex index(bytes, file);
  FileKeyChange change;
  std::map<int, std::set<std::size_t>> gone;  // by object literal, the entries taken away
  std::unordered_set<int> receiving;          // the object literals moved members go into
  struct Found {
    const KeyMove* move;
    int literal;
    std::size_t entry;  // the member whose value counts: the last of a repeated key
    const Value* value;
  };
  std::vector<Found> found;
  for (const KeyMove& move : moves) {
    const Value* value = file.Find(move.from);
    if (value == nullptr) continue;
    ++change.keys;
    const Value* section = SectionOf(file, move.from, move.from.size() - 1);
    if (section->literal < 0) {
      return Refused("the section that holds " + PathText(move.from) + " is not written as an object here");
    }
    const auto& entries = index.Entries(section->literal, move.from.back());
    if (entries.empty()) {
      return Refused(PathText(move.from) +
                     " comes from a spread here, not from a member of its own; edit this file by hand");
    }
    gone[section->literal].insert(entries.begin(), entries.end());
    found.push_back(Found{&move, section->literal, entries.back(), value});
    if (move.to) receiving.insert(AnchorLiteral(file, *move.to));
  }
  if (found.empty()) {
    change.after = bytes;
    return change;
  }

  const auto emptied = [&](int literal) {
    const auto taken = gone.find(literal);
    const std::size_t members = file.objects()[static_cast<std::size_t>(literal)].entries.size();
    return taken != gone.end() && taken->second.size() == members;
  };
  // A section a move leaves empty goes too, and so on outwards; one that a moved member goes
  // into stays.
  std::unordered_set<std::string> vanished;
  for (const Found& key : found) {
    if (!key.move->to) continue;
    const KeyPath& from = key.move->from;
    for (std::size_t depth = from.size() - 1; depth > 0; --depth) {
      const Value* section = SectionOf(file, from, depth);
      if (section == nullptr || section->literal < 0 || receiving.contains(section->literal) ||
          !emptied(section->literal)) {
        break;
      }
      const std::string text = PathText(KeyPath(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(depth)));
      if (!vanished.insert(text).second) break;
      const Value* holder = SectionOf(file, from, depth - 1);
      if (holder == nullptr || holder->literal < 0) break;
      const auto& entries = index.Entries(holder->literal, from[depth - 1]);
      if (entries.empty()) break;
      gone[holder->literal].insert(entries.begin(), entries.end());
      change.vanished.push_back(text);
    }
  }

  std::vector<PathSource> sources;
  std::unordered_set<std::string> created;
  for (const Found& key : found) {
    if (!key.move->to) continue;
    const KeyPath& to = *key.move->to;
    const ObjectLiteral& object = file.objects()[static_cast<std::size_t>(key.literal)];
    const ObjectLiteral::Entry& entry = object.entries[key.entry];
    std::string comment;
    if (HasOwnLines(bytes, entry)) {
      if (auto above = CommentAbove(bytes, object, key.entry)) comment = std::move(above->text);
    }
    sources.push_back(PathSource{to, SourceOf(bytes, entry, *key.value), std::move(comment)});
    KeyPath section;
    for (std::size_t i = 0; i + 1 < to.size(); ++i) {
      section.push_back(to[i]);
      if (file.Find(section) == nullptr && created.insert(PathText(section)).second) {
        change.created.push_back(PathText(section));
      }
    }
  }
  auto insertions = SourceInsertions(bytes, file, sources, emptied);
  if (!insertions) return std::unexpected(insertions.error());

  std::vector<Span> spans;
  const bool json = file.syntax() == FileSyntax::kJson;
  for (const auto& [literal, entries] : gone) {
    AddRemovals(bytes, file.objects()[static_cast<std::size_t>(literal)], entries, json, spans);
  }
  std::vector<ByteEdit> edits = std::move(*insertions);
  for (const auto& [from, to] : spans) edits.push_back(ByteEdit{from, to, {}});
  auto ordered = Ordered(std::move(edits));
  if (!ordered) return std::unexpected(ordered.error());
  change.edits = std::move(*ordered);

  std::size_t size = bytes.size();
  for (const ByteEdit& edit : change.edits) size = size - (edit.to - edit.from) + edit.text.size();
  change.after.reserve(size);
  std::size_t copied = 0;
  std::vector<Span> written;  // where each insertion landed
  for (const ByteEdit& edit : change.edits) {
    change.after.append(bytes.substr(copied, edit.from - copied));
    if (!edit.text.empty()) written.emplace_back(change.after.size(), change.after.size() + edit.text.size());
    change.after.append(edit.text);
    copied = edit.to;
  }
  change.after.append(bytes.substr(copied));
  for (const auto& [from, to] : written) {
    if (!LinesFitAround(change.after, from, to)) return Refused(std::string(kNewLineTooLong));
  }
  return change;
}

}  // namespace functions
