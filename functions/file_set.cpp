#include "functions/file_set.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <numeric>
#include <optional>
#include <set>

#include "functions/atomic_write.hpp"
#include "functions/checksum.hpp"
#include "functions/file_holds.hpp"
#include "functions/new_file.hpp"
#include "functions/key_rules.hpp"
#include "functions/limits.hpp"
#include "functions/on_disk_workers.hpp"
#include "functions/on_workers.hpp"
#include "functions/paths.hpp"
#include "functions/read_all.hpp"
#include "functions/write_journal.hpp"

namespace functions {
namespace {

using types::Error;

// Remembers the failure of the lowest index, so that the caller hears of the first file in
// its own order whatever order the work went in.
class FirstFailure {
 public:
  void Add(std::size_t index, Error error) {
    if (!failure_ || index < failure_->index) failure_ = SetFailure{index, std::move(error)};
  }
  bool Has(std::size_t index) const { return failed_at_.size() > index && failed_at_[index]; }
  void Mark(std::size_t index, Error error) {
    if (failed_at_.size() <= index) failed_at_.resize(index + 1, false);
    failed_at_[index] = true;
    Add(index, std::move(error));
  }
  const std::optional<SetFailure>& failure() const { return failure_; }
  SetFailure Take() { return std::move(*failure_); }

 private:
  std::optional<SetFailure> failure_;
  std::vector<bool> failed_at_;
};

Error ChangedSince(const std::string& path) { return Error::Plain(path + " has changed since"); }

// Makes the entries of every folder of `paths` (the empty ones left out) durable, each folder once however many of its
// files changed.
void SyncFoldersOf(const std::vector<std::string>& paths) {
  std::set<std::string> folders;
  for (const std::string& path : paths) {
    if (!path.empty()) folders.insert(DirName(path));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

}  // namespace

SetResult<WriteJournal> LockedSet::BeginJournal(const std::vector<std::size_t>& changing,
                                                const std::vector<std::string>& contents,
                                                const std::vector<std::string>& staged_names,
                                                const std::vector<std::optional<StagedContent>>& staged,
                                                const std::vector<SeenChange>& seen) const {
  auto root = JournalRoot();
  if (!root) return std::unexpected(SetFailure{changing.front(), std::move(root.error())});
  std::vector<JournalFile> files;
  files.reserve(changing.size());
  for (std::size_t k = 0; k < changing.size(); ++k) {
    const std::size_t i = changing[k];
    const Entry& entry = entries_[i];
    files.push_back(JournalFile{entry.file.resolved(), entry.path, entry.bytes, contents[i], staged[i]->in_place(),
                                staged_names[i], seen[k].before, seen[k].after});
  }
  auto journal = WriteJournal::Begin(*root, files);
  if (!journal) return std::unexpected(SetFailure{changing[journal.error().index], std::move(journal.error().error)});
  if (auto committed = journal->Commit(); !committed) {
    journal->Finish();
    return std::unexpected(SetFailure{changing.front(), std::move(committed.error())});
  }
  return std::move(*journal);
}

SetResult<LockedSet> LockedSet::Open(const std::vector<std::string>& paths) { return OpenExpecting(paths, {}, {}); }

SetResult<LockedSet> LockedSet::Open(const std::vector<std::string>& paths, std::vector<std::string> expected,
                                     const std::vector<BytesSeen>& expected_seen) {
  if (expected.size() != paths.size() || expected_seen.size() != paths.size()) {
    return std::unexpected(SetFailure{0, Error::Plain("open: one expected content per file is needed")});
  }
  return OpenExpecting(paths, std::move(expected), expected_seen);
}

std::vector<std::string> LockedSet::Release() && {
  std::vector<std::string> bytes;
  bytes.reserve(entries_.size());
  for (Entry& entry : entries_) bytes.push_back(std::move(entry.bytes));
  entries_.clear();
  return bytes;
}

SetResult<LockedSet> LockedSet::OpenExpecting(const std::vector<std::string>& paths, std::vector<std::string> expected,
                                              const std::vector<BytesSeen>& expected_seen) {
  const std::size_t count = paths.size();
  FirstFailure failures;
  std::vector<std::string> resolved(count);
  std::vector<std::optional<struct stat>> seen(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (HoldsNul(paths[i])) {
      failures.Mark(i, Error::Plain("the path holds a NUL character"));
      continue;
    }
    auto target = ResolveTarget(paths[i]);
    if (!target) {
      failures.Mark(i, std::move(target.error()));
      continue;
    }
    resolved[i] = std::move(*target);
    struct stat st {};
    if (::stat(resolved[i].c_str(), &st) == 0) seen[i] = st;
    // A file taken twice would wait for its own lock; two writes of it would not both hold.
    for (std::size_t j = 0; j < i; ++j) {
      if (failures.Has(j)) continue;
      const bool same_name = resolved[j] == resolved[i];
      const bool same_file = seen[i] && seen[j] && seen[i]->st_dev == seen[j]->st_dev && seen[i]->st_ino == seen[j]->st_ino;
      if (same_name || same_file) {
        failures.Mark(i, Error::Plain(paths[i] + " is the same file as " + paths[j]));
        break;
      }
    }
  }

  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return resolved[a] < resolved[b]; });
  std::vector<std::optional<LockedFile>> locked(count);
  for (const std::size_t i : order) {
    if (failures.Has(i)) continue;
    auto file = LockedFile::Open(paths[i], resolved[i]);
    if (!file) {
      failures.Mark(i, std::move(file.error()));
      continue;
    }
    // A file its owner made read-only is refused as opening it for writing refuses it, also
    // where a rename could still put new bytes in its place or the process may write anything.
    if (!file->writable() || (file->status().st_mode & S_IWUSR) == 0) {
      failures.Mark(i, Error::System("open", paths[i], file->writable() ? EACCES : file->write_error()));
      continue;
    }
    locked[i].emplace(std::move(*file));
  }
  // Read once every lock is held, a few files at once. A file that still holds what it was
  // expected to is only compared: memory touched for the first time costs more than the read.
  std::vector<std::optional<types::Result<std::string>>> read(count);
  std::vector<char> held(count, false);
  OnWorkers(count, [&](std::size_t i) {
    if (!locked[i]) return;
    if (!expected.empty() && FileHolds(locked[i]->fd(), expected[i])) {
      held[i] = true;
      read[i].emplace(std::move(expected[i]));
    } else {
      read[i].emplace(ReadAll(paths[i], locked[i]->fd(), kMaxLanguageFileBytes));
    }
  });
  std::vector<std::optional<Entry>> slots(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!read[i]) continue;
    if (!*read[i]) {
      failures.Mark(i, std::move(read[i]->error()));
      continue;
    }
    slots[i].emplace(Entry{paths[i], std::move(*locked[i]), std::move(**read[i])});
    if (held[i]) slots[i]->seen = expected_seen[i];
  }
  if (failures.failure()) return std::unexpected(failures.Take());

  std::vector<Entry> entries;
  entries.reserve(count);
  for (auto& slot : slots) entries.push_back(std::move(*slot));
  return LockedSet(std::move(entries));
}

const BytesSeen& LockedSet::seen(std::size_t i) const {
  const Entry& entry = entries_[i];
  if (!entry.seen) entry.seen = SeenOf(entry.bytes);
  return *entry.seen;
}

SetResult<FileChanges> LockedSet::Replace(std::vector<std::string> contents, std::vector<BytesSeen> contents_seen) && {
  if (contents.size() != entries_.size()) {
    return std::unexpected(SetFailure{0, Error::Plain("replace: one new content per file is needed")});
  }
  if (contents_seen.size() != contents.size()) contents_seen.clear();
  // Staged contents point at their locked files: they go first.
  std::vector<std::optional<StagedContent>> staged(entries_.size());
  std::vector<std::size_t> changing;  // the files whose bytes change, in the caller's order
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (contents[i] != entries_[i].bytes) changing.push_back(i);
  }
  if (changing.empty()) return FileChanges{};
  // Each new content is written and synced beside its file under a name of ours, which the
  // journal records in place of a second copy of the bytes. A few at once keep the disk busy
  // while one waits for its sync; their checksums for the journal are worked out there too. A
  // staged content dropped unused leaves no trace.
  // What writers that died left beside these files goes first, in one look at each folder.
  std::map<std::string, std::set<std::string, std::less<>>> bases;  // by folder
  for (const std::size_t i : changing) {
    const std::string& resolved = entries_[i].file.resolved();
    bases[DirName(resolved)].insert(BaseName(resolved));
  }
  for (const auto& [folder, names] : bases) RemoveLeftovers(folder, names);
  std::vector<std::optional<Error>> failed(changing.size());
  std::vector<SeenChange> seen_changes(changing.size());
  OnDiskWorkers(changing.size(), [&](std::size_t k) {
    const std::size_t i = changing[k];
    // The journal keeps the old bytes of a file rewritten in place.
    auto content = StageContent(entries_[i].file, contents[i], InPlaceRewrite::OldBytes::kKeptByCaller,
                                Leftovers::kRemovedByCaller);
    if (content) {
      staged[i].emplace(std::move(*content));
      seen_changes[k] = SeenChange{seen(i), contents_seen.empty() ? SeenOf(contents[i]) : contents_seen[i]};
    } else {
      failed[k] = std::move(content.error());
    }
  });
  for (std::size_t k = 0; k < changing.size(); ++k) {
    if (failed[k]) return std::unexpected(SetFailure{changing[k], std::move(*failed[k])});
  }
  // Named only now that all are staged, so that a death while writing them leaves no names
  // behind; the names are on disk before the journal that records them is.
  std::vector<std::string> staged_names(entries_.size());
  for (const std::size_t i : changing) {
    auto name = staged[i]->NameTemporarily();
    if (!name) return std::unexpected(SetFailure{i, std::move(name.error())});
    staged_names[i] = std::move(*name);
  }
  SyncFoldersOf(staged_names);

  // From here a death of the process leaves the files for the journal to put right.
  auto journal = BeginJournal(changing, contents, staged_names, staged, seen_changes);
  if (!journal) return std::unexpected(std::move(journal.error()));

  FileChanges done;
  std::optional<SetFailure> failure;
  std::size_t reached = 0;  // how many of `changing` were tried
  for (const std::size_t i : changing) {
    ++reached;
    // The folders are synced once, after every rename.
    if (auto committed = staged[i]->Commit(NewFile::FolderSync::kByCaller); !committed) {
      failure = SetFailure{i, std::move(committed.error())};
      break;
    }
    done.push_back(FileChange{entries_[i].path, {}, {}});  // its bytes are filled in below
  }
  if (!failure) {
    staged.clear();
    std::vector<std::string> changed;
    for (const std::size_t i : changing) changed.push_back(entries_[i].file.resolved());
    SyncFoldersOf(changed);
    journal->Finish();
    // What changed keeps the bytes read and written, without a copy of either.
    for (std::size_t k = 0; k < changing.size(); ++k) {
      done[k].before = std::move(entries_[changing[k]].bytes);
      done[k].after = std::move(contents[changing[k]]);
    }
    entries_.clear();
    return done;
  }

  // The old bytes of every file tried go to the journal first, so that recovery can still give
  // them back should this repair be cut short too.
  for (std::size_t k = 0; k < done.size(); ++k) {
    done[k].before = entries_[changing[k]].bytes;
    done[k].after = contents[changing[k]];
  }
  std::vector<std::pair<std::size_t, std::string_view>> old_bytes;
  for (std::size_t k = 0; k < reached; ++k) old_bytes.emplace_back(k, entries_[changing[k]].bytes);
  const auto abandoned = journal->Abandon(old_bytes);

  // The files already changed are locked again one at a time, holding no other lock, so that
  // this repair never waits crosswise with another writer.
  staged.clear();
  entries_.clear();
  const auto kept = RevertChanges(done);
  if (!kept.empty()) {
    failure->error.text += "; not given back its old bytes: ";
    for (std::size_t i = 0; i < kept.size(); ++i) failure->error.text += (i ? "; " : "") + kept[i];
  }
  if (kept.empty() && abandoned) journal->Finish();
  return std::unexpected(std::move(*failure));
}

SetResult<FileChanges> RestoreChanges(const FileChanges& changes) {
  std::vector<std::string> paths;
  paths.reserve(changes.size());
  for (const FileChange& change : changes) paths.push_back(change.path);
  auto set = LockedSet::Open(paths);
  if (!set) return std::unexpected(std::move(set.error()));
  std::vector<std::string> contents;
  contents.reserve(changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (set->bytes(i) != changes[i].after) return std::unexpected(SetFailure{i, ChangedSince(changes[i].path)});
    contents.push_back(changes[i].before);
  }
  return std::move(*set).Replace(std::move(contents));
}

std::vector<std::string> RevertChanges(const FileChanges& changes) {
  std::vector<std::string> kept;
  for (const FileChange& change : changes) {
    auto resolved = ResolveTarget(change.path);
    if (!resolved) {
      kept.push_back(resolved.error().text);
      continue;
    }
    auto file = LockedFile::Open(change.path, *resolved);
    if (!file) {
      kept.push_back(file.error().text);
      continue;
    }
    auto bytes = ReadAll(change.path, file->fd(), kMaxLanguageFileBytes);
    if (!bytes) {
      kept.push_back(bytes.error().text);
    } else if (*bytes != change.after) {
      kept.push_back(ChangedSince(change.path).text);
    } else if (auto put = ReplaceContent(*file, change.before); !put) {
      kept.push_back(put.error().text);
    }
  }
  return kept;
}

}  // namespace functions
