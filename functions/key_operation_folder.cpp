/*
 * Carries out an operation on keys across all language files of a folder, in a preview and then a
 * write. The preview works out each file's edits and returns the diffs with a token, a JSON text
 * that records the operation's digest, the size and checksum of each file read, and the names of
 * those that would change. The write needs that token back and goes on only if the folder, the
 * operation and the files still match it. It then uses the edits kept from the preview where
 * KeptKeyOperation still holds them, and otherwise works them out again, before it replaces the
 * set. One refusal in any file stops the operation for the whole folder.
 */
#include "functions/key_operation_folder.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "functions/checksum.hpp"
#include "functions/key_operation_check.hpp"
#include "functions/key_operation_edit.hpp"
#include "functions/language_names.hpp"
#include "functions/limits.hpp"
#include "functions/member_write.hpp"
#include "functions/namespaces.hpp"
#include "functions/on_workers.hpp"
#include "functions/read_all.hpp"

namespace functions {
namespace {

using types::Error;

// Returns the unexpected side alone, so that functions with different result types can all return
// it directly.
std::unexpected<Error> Refused(std::string text) { return std::unexpected(Error::Plain(std::move(text))); }

// The two lists run in parallel: names[i] is the file at paths[i]. The locked set is opened from
// `paths`, and its bytes are read by the same index.
struct LanguageFilesHere {
  std::vector<std::string> names;  // in byte order
  std::vector<std::string> paths;
};

types::Result<LanguageFilesHere> ListLanguageFiles(const std::string& folder) {
  auto entries = ReadFolderEntries(folder);
  if (!entries) return std::unexpected(std::move(entries.error()));
  // Tested before the empty listing, so a folder that keeps its languages in subfolders gets this
  // reason and not the one that it holds no language file.
  if (!LanguageFolders(folder, *entries).empty()) return Refused(std::string(kNamespacedKeyOperation));
  // Without this, an empty folder would get as far as the search for the keys and be told that
  // they are in none of the files.
  if (entries->languages.empty()) return Refused("the folder holds no language file");
  LanguageFilesHere files;
  for (const LanguageFileName& language : entries->languages) {
    files.paths.push_back(folder + "/" + language.name);
    files.names.push_back(language.name);
  }
  return files;
}

// What one file makes of the operation.
struct FileWork {
  std::optional<std::string> failure;  // why the file cannot take it
  // One for each move, in the order of the moves; empty if the file could not be read.
  std::vector<PathObstacle> obstacles;
  // Stays empty if the file could not be read or an obstacle ended its work early.
  std::vector<bool> holds;  // per move: whether the file holds its key
  // Left with no edits and an empty `after` when the file holds none of the keys, so `after` must
  // not be taken for the file's content without a look at the edits.
  FileKeyChange change;
  std::vector<DiffLine> diff;
};

// Works out one file and stops at the first thing in its way, leaving the later fields empty. It
// only records what it found; WorkAll weighs the files against each other and words the refusal.
FileWork Work(const std::string& name, std::string_view bytes, const std::vector<KeyMove>& moves, bool diff) {
  FileWork work;
  const FileSyntax syntax = SyntaxOfPath(name);
  // Declared outside the block because the digest has to outlive the reading it is made from.
  ValuesDigest expected;
  {
    auto file = LanguageFile::Read(bytes, syntax);
    if (!file) {
      work.failure = UnreadableText(file.error());
      return work;
    }
    work.obstacles = ObstaclesIn(*file, moves);
    // An obstacle is not set as a failure, since WorkAll names all files with the same obstacle in
    // one refusal.
    for (const PathObstacle& obstacle : work.obstacles) {
      if (obstacle.kind != PathObstacle::Kind::kNone) return work;
    }
    for (const KeyMove& move : moves) work.holds.push_back(file->Find(move.from) != nullptr);
    auto change = ChangeKeys(bytes, *file, moves);
    if (!change) {
      work.failure = std::move(change.error().text);
      return work;
    }
    // Returns before the check, as there is no change to read back. The file still counts in the
    // search for keys through `holds`.
    if (change->keys == 0) return work;
    expected = ExpectedValues(*file, moves, *change);
    // Moved only now, because ExpectedValues above still reads the change.
    work.change = std::move(*change);
  }
  // The old reading is gone: the new one takes its memory.
  if (auto checked = CheckKeyChange(bytes, syntax, moves, work.change, expected); !checked) {
    work.failure = std::move(checked.error().text);
    return work;
  }
  if (diff) {
    // A preview keeps the lines alone: its files' new bytes would hold memory for nothing.
    work.diff = DiffOfEdits(bytes, work.change.edits);
    // The edits stay: the preview tells a changed file by them and keeps them for the write.
    work.change.after = std::string();
  }
  return work;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text.append(text.empty() ? "" : ", ").append(name);
  return text;
}

// Every file's work, or the first reason in a fixed order why the operation cannot be done: a
// new path taken, then one below a value, each with the files that stand in its way; a file that
// fails; a key no file holds.
types::Result<std::vector<FileWork>> WorkAll(const std::vector<std::string>& names,
                                             const std::function<std::string_view(std::size_t)>& bytes,
                                             const std::vector<KeyMove>& moves, bool diff) {
  std::vector<FileWork> works(names.size());
  // The vector has its full size beforehand and each call writes only its own element, so calls
  // that run at the same time do not touch each other's work. The loops below need all calls to
  // have ended.
  OnWorkers(names.size(), [&](std::size_t i) { works[i] = Work(names[i], bytes(i), moves, diff); });
  // Goes by move first and by file second, so the refusal depends on the order of the moves and
  // names, not on which worker finished first.
  for (std::size_t m = 0; m < moves.size(); ++m) {
    std::vector<std::string> taken;
    // Files can be blocked at different depths. For a new path a.b.c, one file may hold a value at
    // a and another at a.b; the map sorts these, and the refusal names the first section with its
    // own files only.
    std::map<std::string, std::vector<std::string>> below;
    for (std::size_t i = 0; i < works.size(); ++i) {
      // A file that could not be read has no obstacles to index; its failure is reported further
      // down.
      if (works[i].obstacles.empty()) continue;
      const PathObstacle& obstacle = works[i].obstacles[m];
      if (obstacle.kind == PathObstacle::Kind::kTaken) taken.push_back(names[i]);
      if (obstacle.kind == PathObstacle::Kind::kBelowValue) below[obstacle.section].push_back(names[i]);
    }
    // The new path is there to be read, since a delete has none and so meets no obstacle.
    if (!taken.empty()) return Refused(PathText(*moves[m].to) + " is taken in " + Joined(taken));
    if (!below.empty()) {
      const auto& [section, files] = *below.begin();
      return Refused(section + " holds a value, not a section of keys, in " + Joined(files));
    }
  }
  // Comes after the obstacles, so a file that fails is reported only when no new path is blocked
  // in any of the others.
  for (std::size_t i = 0; i < works.size(); ++i) {
    if (works[i].failure) return Refused(names[i] + ": " + *works[i].failure);
  }
  // One file that holds the key is enough; the others are left without that change. A key found
  // nowhere refuses the whole operation, even if the other keys were found.
  for (std::size_t m = 0; m < moves.size(); ++m) {
    bool held = false;
    for (const FileWork& work : works) held = held || (!work.holds.empty() && work.holds[m]);
    if (!held) return Refused(PathText(moves[m].from) + " is in none of the language files");
  }
  return works;
}

// A 64-bit value takes at most 16 hex digits, and std::to_chars writes no terminating null, so the
// end comes from the pointer it returns. There are no leading zeros: 255 gives "ff" and 0 gives
// "0".
std::string Hex(std::uint64_t value) {
  char text[17];
  const auto written = std::to_chars(text, text + sizeof text, value, 16);
  return std::string(text, written.ptr);
}

// The null character keeps the two parts apart, as a path cannot hold one: folder "ab" with text
// "c" and folder "a" with text "bc" would otherwise be summed as the same bytes. The folder counts
// as it is spelled, so the write must be given the same spelling as the preview.
std::string OperationDigest(const std::string& folder, const KeyOperation& operation) {
  return Hex(Checksum(folder + '\0' + OperationText(operation)));
}

std::string BytesDigest(std::string_view bytes) { return Hex(Checksum(bytes)); }

// The preview's token as the write reads it back.
struct Previewed {
  // The digest from OperationDigest, which covers the folder as well as the operation.
  std::string operation;
  std::map<std::string, std::pair<std::size_t, std::string>> files;  // name → size, checksum
  // The names of the files that had edits, in the order of the listing; `files` also has those
  // that stay as they are.
  std::vector<std::string> changed;
};

// Gives nothing for a text of any other shape. The parse is told not to throw and returns a
// discarded value instead, while a missing field or a wrong type throws from at() or get() and is
// caught below.
std::optional<Previewed> ParsePreviewed(std::string_view text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  try {
    Previewed previewed;
    previewed.operation = json.at("operation").get<std::string>();
    // Each entry is an array of name, size and checksum, in the order in which PreviewKeyOperation
    // pushes them.
    for (const auto& file : json.at("files")) {
      previewed.files.emplace(file.at(0).get<std::string>(),
                              std::pair(file.at(1).get<std::size_t>(), file.at(2).get<std::string>()));
    }
    previewed.changed = json.at("changed").get<std::vector<std::string>>();
    return previewed;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// A file's bytes as a preview saw them.
struct Seen {
  std::size_t size = 0;
  std::string checksum;
};
Seen PreviewSeenOf(std::string_view bytes) { return Seen{bytes.size(), BytesDigest(bytes)}; }

// Whether the files hold the bytes the preview read, and the preview was of this operation here.
types::Result<Previewed> CheckPreviewed(const std::string& folder, const KeyOperation& operation,
                                        std::string_view text, const std::vector<std::string>& names,
                                        const std::vector<Seen>& now) {
  auto previewed = ParsePreviewed(text);
  if (!previewed) return Refused("the change has not been previewed");
  if (previewed->operation != OperationDigest(folder, operation)) return Refused("the change is not the one previewed");
  // This loop finds files that are new or differ, and the one after it finds those that are gone;
  // only both together show that the folder holds the same set. A renamed file is met here first
  // and reported as added under its new name.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto seen = previewed->files.find(names[i]);
    if (seen == previewed->files.end()) return Refused(names[i] + " was added to the folder since the preview");
    if (seen->second.first != now[i].size || seen->second.second != now[i].checksum) {
      return Refused(names[i] + " changed on disk since the preview");
    }
  }
  for (const auto& [name, seen] : previewed->files) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return Refused(name + " is no longer in the folder");
    }
  }
  return std::move(*previewed);
}

// The new contents of the files of `set` (named `names`) as the preview `previewed` worked them
// out, where `kept` holds that preview's work; the caller has found that every file holds the
// bytes the preview read.
std::optional<std::vector<std::string>> KeptContents(KeptKeyOperation* kept, const std::string& folder,
                                                     const KeyOperation& operation, std::string_view previewed,
                                                     const LockedSet& set, const std::vector<std::string>& names) {
  // An empty answer is no error: the caller then works the contents out from the files again.
  if (kept == nullptr) return std::nullopt;
  auto work = kept->Take(folder, OperationText(operation), previewed);
  // The edits are matched to the files by position alone, so the names must agree in order as well
  // as in number. The work has been taken by now and is not put back if they differ.
  if (!work || work->names != names || work->edits.size() != set.size()) return std::nullopt;
  std::vector<std::string> contents;
  contents.reserve(set.size());
  for (std::size_t i = 0; i < set.size(); ++i) {
    // A file without edits gets its present bytes, so that the list has one content for each file
    // of the set.
    contents.push_back(work->edits[i].empty() ? set.bytes(i) : WithEdits(set.bytes(i), work->edits[i]));
  }
  return contents;
}

Error SetError(SetFailure failure) { return std::move(failure.error); }

// An operation about to be worked out on every language file of the folder, each locked and read.
struct Opened {
  std::vector<KeyMove> moves;
  LanguageFilesHere files;
  LockedSet set;
};

// The moves are worked out first because they need no disk: an operation that makes no sense is
// refused before a file is locked.
types::Result<Opened> OpenOperation(const std::string& folder, const KeyOperation& operation) {
  auto moves = MovesOf(operation);
  if (!moves) return std::unexpected(std::move(moves.error()));
  auto files = ListLanguageFiles(folder);
  if (!files) return std::unexpected(std::move(files.error()));
  auto set = LockedSet::Open(files->paths);
  if (!set) return std::unexpected(SetError(std::move(set.error())));
  return Opened{std::move(*moves), std::move(*files), std::move(*set)};
}

}  // namespace

// Replaces whatever was kept before, so only the latest preview can spare the write its work.
void KeptKeyOperation::Keep(Work work) {
  std::lock_guard lock(mutex_);
  work_ = std::move(work);
}

std::optional<KeptKeyOperation::Work> KeptKeyOperation::Take(const std::string& folder, const std::string& operation,
                                                             std::string_view previewed) {
  std::lock_guard lock(mutex_);
  // The previewed text is compared as well, so work from an earlier preview of the same operation
  // is not handed out for a later one. A call that does not match leaves the kept work in place.
  if (!work_ || work_->folder != folder || work_->operation != operation || work_->previewed != previewed) {
    return std::nullopt;
  }
  // The exchange empties the member too, so one preview's work is handed out at most once; a plain
  // move would leave the optional engaged with a moved-from value.
  return std::exchange(work_, std::nullopt);
}

// Changes no file. It locks and reads the set just as the write does, so that the sizes and
// checksums in the token belong to the very bytes the edits were worked out on.
types::Result<KeyOperationPreview> PreviewKeyOperation(const std::string& folder, const KeyOperation& operation,
                                                       KeptKeyOperation* kept) {
  auto opened = OpenOperation(folder, operation);
  if (!opened) return std::unexpected(std::move(opened.error()));
  const LockedSet& set = opened->set;
  const LanguageFilesHere& files = opened->files;
  const auto bytes = [&](std::size_t i) { return std::string_view(set.bytes(i)); };
  auto works = WorkAll(files.names, bytes, opened->moves, true);
  if (!works) return std::unexpected(std::move(works.error()));

  KeyOperationPreview preview;
  nlohmann::json seen = nlohmann::json::array();
  nlohmann::json changed = nlohmann::json::array();
  std::vector<std::vector<ByteEdit>> edits;
  edits.reserve(works->size());
  for (std::size_t i = 0; i < works->size(); ++i) {
    // Files that stay as they are go into the token too. A later change to one of them could put a
    // value at the new path, so the write must notice it.
    seen.push_back({files.names[i], set.bytes(i).size(), BytesDigest(set.bytes(i))});
    FileWork& work = (*works)[i];
    // Pushed before the test for empty edits, so that edits[i] still belongs to names[i] when a
    // file in between has none.
    edits.push_back(std::move(work.change.edits));
    if (edits.back().empty()) continue;
    changed.push_back(files.names[i]);
    preview.files.push_back(FilePreview{files.names[i], std::move(work.diff)});
  }
  preview.previewed = nlohmann::json{{"operation", OperationDigest(folder, operation)},
                                     {"files", std::move(seen)},
                                     {"changed", std::move(changed)}}
                          .dump();
  // Keeps the same text that the caller gets back, since Take compares it byte for byte. Without a
  // keeper the write works everything out again.
  if (kept != nullptr) {
    kept->Keep({folder, OperationText(operation), preview.previewed, files.names, std::move(edits)});
  }
  return preview;
}

// Gives the paths that the write would change, after the same comparison with the token. The files
// are read here without the locked set, so the answer can be outdated by the time of the write,
// which compares again for itself.
types::Result<std::vector<std::string>> PreviewedFiles(const std::string& folder, const KeyOperation& operation,
                                                       std::string_view previewed) {
  auto files = ListLanguageFiles(folder);
  if (!files) return std::unexpected(std::move(files.error()));
  // Each file's bytes are let go once they are summed, so that the next read takes their memory.
  std::vector<Seen> now;
  now.reserve(files->paths.size());
  for (const std::string& path : files->paths) {
    auto read = ReadRegularFile(path, kMaxLanguageFileBytes);
    if (!read) return std::unexpected(std::move(read.error()));
    now.push_back(PreviewSeenOf(*read));
  }
  auto checked = CheckPreviewed(folder, operation, previewed, files->names, now);
  if (!checked) return std::unexpected(std::move(checked.error()));
  std::vector<std::string> paths;
  for (const std::string& name : checked->changed) paths.push_back(folder + "/" + name);
  return paths;
}

// Replaces the files only after the token has matched the bytes held in the set. The checks and
// the new contents use that one reading, with no second read between them.
types::Result<FileChanges> WriteKeyOperation(const std::string& folder, const KeyOperation& operation,
                                             std::string_view previewed, KeptKeyOperation* kept) {
  auto opened = OpenOperation(folder, operation);
  if (!opened) return std::unexpected(std::move(opened.error()));
  LockedSet& set = opened->set;
  const LanguageFilesHere& files = opened->files;
  const auto bytes = [&](std::size_t i) { return std::string_view(set.bytes(i)); };
  std::vector<Seen> now;
  now.reserve(set.size());
  for (std::size_t i = 0; i < set.size(); ++i) now.push_back(PreviewSeenOf(set.bytes(i)));
  // Has to come before the kept edits are used: they are positions in the old bytes and would cut
  // in the wrong places in any others.
  if (auto checked = CheckPreviewed(folder, operation, previewed, files.names, now); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  auto contents = KeptContents(kept, folder, operation, previewed, set, files.names);
  if (!contents) {
    // No diffs are asked for, which also makes Work leave the new bytes in `after`.
    auto works = WorkAll(files.names, bytes, opened->moves, false);
    if (!works) return std::unexpected(std::move(works.error()));
    contents.emplace();
    contents->reserve(works->size());
    for (std::size_t i = 0; i < works->size(); ++i) {
      FileWork& work = (*works)[i];
      // A file that holds none of the keys has an empty `after`, and writing that would wipe it,
      // so its present bytes are passed instead.
      contents->push_back(work.change.edits.empty() ? set.bytes(i) : std::move(work.change.after));
    }
  }
  // Uses up the set, so the views that `bytes` gives out must not be read after this. The contents
  // are in the order of the set, one for each file.
  auto changes = std::move(set).Replace(std::move(*contents));
  if (!changes) return std::unexpected(SetError(std::move(changes.error())));
  return std::move(*changes);
}

}  // namespace functions
