/*
 * Turns a requested operation into a list of single-key moves, or a refusal, from the paths alone.
 * MovesOf first checks the keys themselves (at least one, none empty, repeated or nested), then
 * branches: a delete yields moves without a target, a rename one move to the full new path, a move
 * one target per key under the section. OperationText writes the request as given, without
 * checking it.
 */
#include "functions/key_operation.hpp"

#include <algorithm>
#include <unordered_map>

#include "functions/key_rules.hpp"

namespace functions {
namespace {

using types::Error;

std::unexpected<Error> Refused(std::string text) { return std::unexpected(Error::Plain(std::move(text))); }

// Why `path` cannot be a key's new path; `what` names it in the answer ("the new key").
std::optional<std::string> NewPathRefusal(const KeyPath& path, const std::string& what) {
  for (const std::string& segment : path) {
    if (segment.empty()) return what + " " + PathText(path) + " has an empty segment";
    if (auto refusal = SegmentRefusal(segment)) return *refusal;
  }
  return std::nullopt;
}

// "in settings", "at the top level".
std::string WhereIn(const KeyPath& section) {
  return section.empty() ? std::string("at the top level") : "in " + PathText(section);
}

}  // namespace

// Compares whole segments, so a.bc is not within a.b, though its text starts that way. An empty
// section holds every path. The size test comes first because std::equal reads section.size()
// elements of `path`.
bool IsWithin(const KeyPath& path, const KeyPath& section) {
  return path.size() >= section.size() && std::equal(section.begin(), section.end(), path.begin());
}

types::Result<std::vector<KeyMove>> MovesOf(const KeyOperation& operation) {
  if (operation.keys.empty()) return Refused("no key is given");
  if (operation.kind == KeyOperationKind::kRename && operation.keys.size() != 1) {
    return Refused("a rename takes one key, not " + std::to_string(operation.keys.size()));
  }
  std::unordered_map<std::string, std::size_t> given;
  for (std::size_t i = 0; i < operation.keys.size(); ++i) {
    const KeyPath& key = operation.keys[i];
    if (key.empty()) return Refused("a key is empty");
    if (!given.emplace(PathText(key), i).second) return Refused(PathText(key) + " is given twice");
  }
  // A key inside another one given would be taken along by it and then looked for in vain.
  for (const KeyPath& key : operation.keys) {
    // Looks up each proper prefix of the key: a and a.b for a.b.c. The map is complete by now, so
    // the order in which the keys were given does not matter.
    for (std::size_t length = 1; length < key.size(); ++length) {
      const KeyPath outer(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(length));
      if (given.contains(PathText(outer))) {
        return Refused(PathText(key) + " lies inside " + PathText(outer) + ", which is given too");
      }
    }
  }

  std::vector<KeyMove> moves;
  moves.reserve(operation.keys.size());
  if (operation.kind == KeyOperationKind::kDelete) {
    for (const KeyPath& key : operation.keys) moves.push_back(KeyMove{key, std::nullopt});
    return moves;
  }
  if (operation.kind == KeyOperationKind::kRename) {
    const KeyPath& from = operation.keys.front();
    const KeyPath& to = operation.to;
    if (to.empty()) return Refused("the new key is empty");
    if (auto refusal = NewPathRefusal(to, "the new key")) return Refused(*refusal);
    if (to == from) return Refused(PathText(from) + " already has that name");
    if (IsWithin(to, from)) return Refused("the new key " + PathText(to) + " lies inside " + PathText(from));
    moves.push_back(KeyMove{from, to});
    return moves;
  }

  const KeyPath& section = operation.to;
  // An empty section has no segment to refuse, so it passes and means the top level.
  if (auto refusal = NewPathRefusal(section, "the section")) return Refused(*refusal);
  std::unordered_map<std::string, std::size_t> landing;
  for (const KeyPath& from : operation.keys) {
    KeyPath to = section;
    to.push_back(from.back());
    if (to == from) return Refused(PathText(from) + " is " + WhereIn(section) + " already");
    // Moving a into a.b would put it under a path that leaves with it. A section equal to `from`
    // is caught here too: a into a gives a.a, which the test above lets by.
    if (IsWithin(section, from)) {
      return Refused(PathText(from) + " cannot move into " + PathText(section) +
                     (section == from ? ", itself" : ", which lies inside it"));
    }
    // The index is that of the move pushed below, so a clash can name the earlier key: a.x and b.x
    // moved into c both land on c.x.
    const auto [place, fresh] = landing.emplace(PathText(to), moves.size());
    if (!fresh) {
      return Refused(PathText(moves[place->second].from) + " and " + PathText(from) + " would both become " +
                     PathText(to));
    }
    moves.push_back(KeyMove{from, std::move(to)});
  }
  return moves;
}

std::string OperationText(const KeyOperation& operation) {
  // Each path with its length before it, so that no two operations read alike.
  std::string text(1, static_cast<char>('0' + static_cast<int>(operation.kind)));
  const auto append = [&](const KeyPath& path) {
    const std::string written = PathText(path);
    text.append(std::to_string(written.size())).append(":").append(written);
  };
  // A rename of a.b to a.c reads 03:a.b;3:a.c. The semicolon ends the keys, where a digit would
  // start another.
  for (const KeyPath& key : operation.keys) append(key);
  text.append(";");
  append(operation.to);
  return text;
}

}  // namespace functions
