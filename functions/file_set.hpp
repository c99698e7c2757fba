#pragma once
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "functions/atomic_write.hpp"
#include "functions/checksum.hpp"
#include "functions/file_lock.hpp"
#include "functions/write_journal.hpp"
#include "types/error.hpp"

namespace functions {

// What a write did to one file: the bytes it found there and the bytes it left.
struct FileChange {
  std::string path;  // as the caller named the file
  std::string before;
  std::string after;
};
using FileChanges = std::vector<FileChange>;

// Why a write of several files did not happen, and which file it concerns: its place in the
// list of paths that the set was opened with.
struct SetFailure {
  std::size_t index = 0;
  types::Error error;
};
template <typename T = void>
using SetResult = std::expected<T, SetFailure>;

// Language files written together, all of them or none. Every file is locked and read before
// anything is written, and stays locked until the set is spent, so that no other writer (in
// this process or another) comes between our read and our write.
class LockedSet {
 public:
  // Locks and reads every file. Files are locked in the order of their real paths, so that two
  // sets that share files never wait for each other crosswise. Fails, naming the first file in
  // the caller's order that fails, when a path holds a NUL character, names no regular file or
  // one that cannot be read, names a file its owner made read-only or that cannot be opened for
  // writing ("open <path>: permission denied"), or names a file that another path of the list
  // names too.
  static SetResult<LockedSet> Open(const std::vector<std::string>& paths);
  // The same, for files read before: file i, where it still holds exactly `expected[i]` (of
  // size and checksum `expected_seen[i]`), takes that string as its bytes, found by comparing
  // the file with it rather than by reading it into new memory; a file that holds anything else
  // is read. One of each per path.
  static SetResult<LockedSet> Open(const std::vector<std::string>& paths, std::vector<std::string> expected,
                                   const std::vector<BytesSeen>& expected_seen);

  LockedSet(LockedSet&&) noexcept = default;
  LockedSet& operator=(LockedSet&&) noexcept = default;

  std::size_t size() const { return entries_.size(); }
  const std::string& path(std::size_t i) const { return entries_[i].path; }
  // The bytes read under the lock.
  const std::string& bytes(std::size_t i) const { return entries_[i].bytes; }
  // Their size and checksum, worked out once. Calls for different files may run at once.
  const BytesSeen& seen(std::size_t i) const;

  // Gives file i the bytes `contents[i]` (one per file). Every new content is written out and
  // synced, and the write recorded in the journal (write_journal.hpp), before any file
  // changes; should putting one in place fail, the files already changed get their old bytes
  // back, and should the process die half way, the next start finishes the write. Fails when
  // the journal cannot be written. Answers what changed, leaving out the files whose bytes
  // stay the same. Spends the set: its locks go. `contents_seen`, where the caller has them
  // already, are the size and checksum of each content (one per file; else worked out here).
  SetResult<FileChanges> Replace(std::vector<std::string> contents, std::vector<BytesSeen> contents_seen = {}) &&;

  // Lets every lock go, answering the bytes read (by file): for a later Open that expects them.
  // Spends the set.
  std::vector<std::string> Release() &&;

 private:
  struct Entry {
    std::string path;
    LockedFile file;
    std::string bytes;
    mutable std::optional<BytesSeen> seen = {};
  };
  // The old and new bytes of a changing file as seen, for its journal entry.
  struct SeenChange {
    BytesSeen before;
    BytesSeen after;
  };
  explicit LockedSet(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  // Open, with `expected` and `expected_seen` empty or one per path.
  static SetResult<LockedSet> OpenExpecting(const std::vector<std::string>& paths, std::vector<std::string> expected,
                                            const std::vector<BytesSeen>& expected_seen);
  // The journal of a write of the files `changing`, written and committed: `contents`,
  // `staged_names` (where each new content waits, "" for one rewritten in place) and `staged`
  // are by file, `seen` by place in `changing`.
  SetResult<WriteJournal> BeginJournal(const std::vector<std::size_t>& changing,
                                       const std::vector<std::string>& contents,
                                       const std::vector<std::string>& staged_names,
                                       const std::vector<std::optional<StagedContent>>& staged,
                                       const std::vector<SeenChange>& seen) const;

  std::vector<Entry> entries_;
};

// Gives every file of `changes` its `before` back, all of them or none, provided each still
// holds exactly its `after`; otherwise fails with "<path> has changed since" for the first that
// does not. Answers the changes that this made (each from `after` back to `before`).
SetResult<FileChanges> RestoreChanges(const FileChanges& changes);

// Puts back `before` in every file of `changes` that still holds its `after`, one file at a
// time: the repair after a set write failed half way. Answers the files that could not be
// given back their bytes, each with why ("<path> has changed since" or the error's text).
std::vector<std::string> RevertChanges(const FileChanges& changes);

}  // namespace functions
