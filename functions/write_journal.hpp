#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/checksum.hpp"
#include "functions/unique_fd.hpp"
#include "types/error.hpp"

namespace functions {

// A write of one or more language files survives the death of the process half way: before
// any file changes, the journal records on disk what each file holds and what it is to hold;
// one durable step (Commit) then decides the write. Should the process die, the next start
// finishes a committed write and takes back one that was not, so the files are all new or all
// old. The journal lives in Keldrane's state folder, away from the language files, and goes
// once the write is whole.
//
// On disk, one folder per write under the journal folder:
//   manifest.json  the files: real path, the path as shown, the length and checksum of their
//                  old and new bytes, and where the new bytes lie: in `staged`, the new content
//                  already written and synced beside the file under a temporary name of ours,
//                  which a rename puts in place; else in `new`, from `new_offset`
//   new            the new bytes of the files that have no staged content, one after another
//   committed      present once the write is decided
//   old-<i>        the old bytes of file i: from the start for a file rewritten in place
//                  (which a crash can leave half new), else only when a write is taken back
//                  while the process lives
// A manifest without a version (written before staged content was named) keeps every file's
// new bytes in `new`, and reads the same way.
// The writer holds a lock on the folder while it lives, so recovery leaves a living write
// alone.

// One file of a journaled write.
struct JournalFile {
  std::string path;        // the real path, links resolved
  std::string shown;       // as the user named it, for messages
  std::string_view before;
  std::string_view after;
  bool in_place = false;   // rewritten in place: the journal keeps its old bytes too
  // The new content, synced beside the file under a temporary name, that a rename puts in
  // place; empty when the journal is to keep the new bytes itself. Its folder's entry must be
  // durable before Commit.
  std::string staged = {};
  // The size and checksum of `before` and `after`, where the caller has them already.
  std::optional<BytesSeen> before_seen = {};
  std::optional<BytesSeen> after_seen = {};
};

// Why a journal could not be begun, and the file (its place in Begin's list) whose bytes did
// not fit, if it was one file's: "journal /x/de_DE.js: file too large".
struct JournalFailure {
  std::size_t index = 0;
  types::Error error;
};

class WriteJournal {
 public:
  // Writes and syncs the intent under `root` (made if missing).
  static std::expected<WriteJournal, JournalFailure> Begin(const std::string& root,
                                                           const std::vector<JournalFile>& files);

  WriteJournal(WriteJournal&&) noexcept = default;
  WriteJournal& operator=(WriteJournal&&) noexcept = default;
  ~WriteJournal() = default;  // an unfinished journal stays on disk for recovery

  // The one durable step: from here on, recovery finishes the write.
  types::Result<> Commit();

  // Takes the decision back after a failure half way, keeping first the old bytes of the files
  // (by their place in Begin's list) that may have changed, so that recovery can give them
  // back should the repair that follows be cut short too.
  types::Result<> Abandon(const std::vector<std::pair<std::size_t, std::string_view>>& old_bytes);

  // The write is whole, or wholly taken back: the journal goes.
  void Finish();

  const std::string& folder() const { return folder_; }

 private:
  WriteJournal(UniqueFd lock, std::string folder) : lock_(std::move(lock)), folder_(std::move(folder)) {}

  UniqueFd lock_;       // the journal folder, open and locked
  std::string folder_;  // empty once finished
};

// The journal folder: StateFolder()/journal.
types::Result<std::string> JournalRoot();

// What recovery did with one interrupted write.
struct Recovered {
  bool finished = false;            // true: the write was completed; false: taken back
  std::size_t count = 0;            // the files of the write
  std::vector<std::string> files;   // the files it had to put right, as shown
  std::vector<std::string> faults;  // files it had to leave, each with why
};

// Finishes or takes back every interrupted write under `root` that no living process holds.
// A missing `root` holds none.
std::vector<Recovered> RecoverWrites(const std::string& root);

// A line for the log and for `check`: "an interrupted write of 2 files was finished (put
// right: b.js)" or "… was taken back (no file had changed)", with what had to be left.
std::string RecoveredText(const Recovered& recovered);

}  // namespace functions
