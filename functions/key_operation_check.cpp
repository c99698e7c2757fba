#include "functions/key_operation_check.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>


namespace functions {
namespace {

using types::Error;

// Path texts looked up by view, so that a visit of thousands of values copies none of them.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <typename Value>
using ByPath = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

using Take = std::function<void(std::string_view path, ValueKind kind, std::string_view text)>;

// Every value of `before` at the path the moves give it (none for a value deleted, or for a
// section the change took away), and the sections the change made.
void ForEachExpected(const LanguageFile& before, const std::vector<KeyMove>& moves, const FileKeyChange& change,
                     const Take& take) {
  ByPath<const KeyMove*> moved;
  for (const KeyMove& move : moves) moved.emplace(PathText(move.from), &move);
  ByPath<bool> vanished;
  for (const std::string& section : change.vanished) vanished.emplace(section, true);
  // The members of an object follow it in the visit, so that one moved key's values come in a run.
  std::string from;
  std::optional<std::string> to;
  bool inside = false;
  std::string path;
  before.Visit([&](std::string_view path_text, const Value& value) {
    if (inside && path_text.size() > from.size() && path_text.starts_with(from) && path_text[from.size()] == '.') {
      if (to) {
        path.assign(*to).append(path_text.substr(from.size()));
        take(path, value.kind, value.text);
      }
      return true;
    }
    inside = false;
    if (const auto found = moved.find(path_text); found != moved.end()) {
      inside = true;
      from.assign(path_text);
      to = found->second->to ? std::optional(PathText(*found->second->to)) : std::nullopt;
      if (to) take(*to, value.kind, value.text);
      return true;
    }
    if (!vanished.contains(path_text)) take(path_text, value.kind, value.text);
    return true;
  });
  for (const std::string& section : change.created) take(section, ValueKind::kObject, {});
}

// The first path, in the order of the file after the change, that is not as it should be, else
// the first that went missing: what a refusal names.
std::string FirstDifference(const LanguageFile& before, const LanguageFile& after, const std::vector<KeyMove>& moves,
                            const FileKeyChange& change) {
  ByPath<std::string> wanted;
  ForEachExpected(before, moves, change, [&](std::string_view path, ValueKind kind, std::string_view text) {
    wanted.emplace(path, ShownValue(kind, text));
  });
  std::optional<std::string> differs;
  ByPath<bool> seen;
  after.Visit([&](std::string_view path, const Value& value) {
    if (differs) return false;
    seen.emplace(path, true);
    const auto found = wanted.find(path);
    if (found == wanted.end() || found->second != ShownValue(value.kind, value.text)) {
      differs = "the change would also change " + std::string(path) + "; edit this file by hand";
    }
    return true;
  });
  if (differs) return *differs;
  std::map<std::string, bool> missing;
  for (const auto& [path, shown] : wanted) {
    if (!seen.contains(path)) missing.emplace(path, true);
  }
  if (!missing.empty()) return "the change would lose " + missing.begin()->first + "; edit this file by hand";
  // Values that differ only where their digests meet by chance: nothing to name.
  return {};
}

}  // namespace

ValuesDigest ExpectedValues(const LanguageFile& before, const std::vector<KeyMove>& moves, const FileKeyChange& change) {
  ValuesDigest expected;
  ForEachExpected(before, moves, change, [&](std::string_view path, ValueKind kind, std::string_view text) {
    expected.Add(path, kind, text);
  });
  return expected;
}

types::Result<> CheckKeyChange(std::string_view before, FileSyntax syntax, const std::vector<KeyMove>& moves,
                               const FileKeyChange& change, const ValuesDigest& expected) {
  auto after = LanguageFile::Read(change.after, syntax);
  if (!after) {
    return std::unexpected(Error::Plain("the change would leave the file unreadable (" + after.error().Text() + ")"));
  }
  ValuesDigest got;
  after->Visit([&](std::string_view path, const Value& value) {
    got.Add(path, value.kind, value.text);
    return true;
  });
  if (got == expected) return {};
  auto old = LanguageFile::Read(before, syntax);
  if (!old) return std::unexpected(Error::Plain("the file does not read: " + old.error().Text()));
  std::string difference = FirstDifference(*old, *after, moves, change);
  if (difference.empty()) return {};
  return std::unexpected(Error::Plain(std::move(difference)));
}

}  // namespace functions
