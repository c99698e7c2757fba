#include "functions/key_operation_check.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "functions/checksum.hpp"

namespace functions {
namespace {

using types::Error;

// A value as the check compares it: its kind, and its text unless it is a section.
std::string Shown(ValueKind kind, std::string_view text) {
  std::string shown(1, static_cast<char>('0' + static_cast<int>(kind)));
  if (kind != ValueKind::kObject) shown.append(":").append(text);
  return shown;
}

std::uint64_t Digest(std::string_view path, std::string_view shown) {
  std::uint64_t digest = (Checksum(path) * 0x9E3779B97F4A7C15ull) ^ Checksum(shown);
  digest *= 0xC2B2AE3D27D4EB4Full;
  return digest ^ (digest >> 31);
}

// A file's values as a whole, in any order: their count and two sums of their digests, so that
// two files compare in one pass over each; values that differ leave different sums but by a
// chance of one in 2^64.
struct ValuesDigest {
  std::size_t count = 0;
  std::uint64_t sum = 0;
  std::uint64_t square_sum = 0;

  void Add(std::string_view path, std::string_view shown) {
    const std::uint64_t digest = Digest(path, shown);
    ++count;
    sum += digest;
    square_sum += digest * digest;
  }
  bool operator==(const ValuesDigest&) const = default;
};

// Every value of `before` at the path the moves give it (none for a value deleted, or one in a
// section the change took away), and the sections the change made.
void ForEachExpected(const LanguageFile& before, const std::vector<KeyMove>& moves, const FileKeyChange& change,
                     const std::function<void(std::string_view path, std::string_view shown)>& take) {
  std::unordered_map<std::string, const KeyMove*> moved;
  for (const KeyMove& move : moves) moved.emplace(PathText(move.from), &move);
  const std::unordered_set<std::string> vanished(change.vanished.begin(), change.vanished.end());
  // The members of an object follow it in the visit, so that one moved key's values come in a run.
  std::string from;
  std::optional<std::string> to;
  bool inside = false;
  std::string path;
  before.Visit([&](std::string_view path_text, const Value& value) {
    const std::string shown = Shown(value.kind, value.text);
    if (inside && path_text.size() > from.size() && path_text.starts_with(from) && path_text[from.size()] == '.') {
      if (to) {
        path.assign(*to).append(path_text.substr(from.size()));
        take(path, shown);
      }
      return true;
    }
    inside = false;
    if (const auto found = moved.find(std::string(path_text)); found != moved.end()) {
      inside = true;
      from.assign(path_text);
      to = found->second->to ? std::optional(PathText(*found->second->to)) : std::nullopt;
      if (to) take(*to, shown);
      return true;
    }
    if (!vanished.contains(std::string(path_text))) take(path_text, shown);
    return true;
  });
  for (const std::string& section : change.created) take(section, Shown(ValueKind::kObject, {}));
}

}  // namespace

types::Result<> CheckKeyChange(const LanguageFile& before, FileSyntax syntax, const std::vector<KeyMove>& moves,
                               const FileKeyChange& change) {
  auto after = LanguageFile::Read(change.after, syntax);
  if (!after) {
    return std::unexpected(Error::Plain("the change would leave the file unreadable (" + after.error().Text() + ")"));
  }
  ValuesDigest expected;
  ForEachExpected(before, moves, change, [&](std::string_view path, std::string_view shown) { expected.Add(path, shown); });
  ValuesDigest got;
  after->Visit([&](std::string_view path, const Value& value) {
    got.Add(path, Shown(value.kind, value.text));
    return true;
  });
  if (got == expected) return {};

  // Named for the answer: the first path, in the order of the file after the change, that is not
  // as it should be, else the first that went missing.
  std::unordered_map<std::string, std::string> wanted;
  ForEachExpected(before, moves, change,
                  [&](std::string_view path, std::string_view shown) { wanted.emplace(path, shown); });
  std::optional<std::string> differs;
  std::unordered_set<std::string> seen;
  after->Visit([&](std::string_view path, const Value& value) {
    if (differs) return false;
    seen.emplace(path);
    const auto found = wanted.find(std::string(path));
    if (found == wanted.end() || found->second != Shown(value.kind, value.text)) {
      differs = "the change would also change " + std::string(path) + "; edit this file by hand";
    }
    return true;
  });
  if (differs) return std::unexpected(Error::Plain(*differs));
  std::map<std::string, std::string> missing;
  for (const auto& [path, shown] : wanted) {
    if (!seen.contains(path)) missing.emplace(path, shown);
  }
  if (!missing.empty()) {
    return std::unexpected(Error::Plain("the change would lose " + missing.begin()->first + "; edit this file by hand"));
  }
  return {};
}

}  // namespace functions
