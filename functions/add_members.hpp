#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "functions/checksum.hpp"
#include "functions/file_set.hpp"
#include "functions/language_file.hpp"

namespace functions {

struct NewMember {
  KeyPath path;
  std::string value;
};

// New members for one language file, each written at its path in the file's own style.
struct MemberTarget {
  std::string path;
  std::vector<NewMember> members;
};

// What the check before a write worked out, kept for the write that follows the user's YES:
// every file's new content and the size and checksum of the bytes it was worked out from. The
// write takes it only where it is for the same targets and every file still holds those bytes
// (by size and checksum) under its lock, so
// that a file is read and worked out once however long the question stays open. One at a time;
// safe to share between threads.

class CheckedWrite {
 public:
  struct Work {
    std::uint64_t targets = 0;  // a digest of the targets it was worked out for
    std::vector<BytesSeen> before;
    std::vector<std::string> contents;
    // The files, and what names each in a failure, for WriteChecked; AddMembers has its targets.
    std::vector<std::string> paths = {};
    std::vector<std::string> labels = {};
    // The size and checksum of each content, where worked out with it; else none.
    std::vector<BytesSeen> contents_seen = {};
    // The bytes each file held (those `before` saw), where kept; else none. The write then
    // compares the files with them instead of reading them into new memory.
    std::vector<std::string> read = {};
  };
  void Keep(Work work);
  // The work kept for `targets`, once; nothing when none was kept for them.
  std::optional<Work> Take(std::uint64_t targets);
  // Lets the work go: its contents can be as large as the files.
  void Clear();

 private:
  std::mutex mutex_;
  std::optional<Work> work_;
};

// Adds every target's members to its file, each file replaced once, all files or none. Refused,
// naming the first target in order that fails, for a key that can never be a translation's
// (SegmentRefusal, for every segment; an empty path), a key given twice for one file, a file that already holds a
// key or does not read, and the failures of LockedSet::Open and WithMembersAdded. The reasons
// are the errors' texts.
// The new contents are those `checked` kept for these targets where they still apply.
SetResult<FileChanges> AddMembers(const std::vector<MemberTarget>& targets, CheckedWrite* checked = nullptr);

// The contents kept for `request` written, where under their locks every file still holds the
// bytes they were worked out from: the write after a question whose check worked out the whole
// change (Work::paths, Work::labels filled). Nothing, writing nothing, when no work was kept for
// `request`, a file cannot be locked and read, or one holds other bytes now: the caller then
// works the change out again as it would without. A failure of the write itself comes with the
// work's labels.
struct CheckedOutcome {
  SetResult<FileChanges> changes;
  std::vector<std::string> labels;
};
std::optional<CheckedOutcome> WriteChecked(CheckedWrite& checked, std::uint64_t request);

// The same checks, under the same locks, but writing nothing: the answer to give before the
// user is asked to confirm a write that could not happen. What it worked out goes to `checked`
// for the write.
SetResult<> CheckMembers(const std::vector<MemberTarget>& targets, CheckedWrite* checked = nullptr);
// The same, the work kept for WriteChecked under `request` (a digest of all the plan of the
// targets was made from), each file named in a failure by its label.
SetResult<> CheckMembers(const std::vector<MemberTarget>& targets, CheckedWrite& checked, std::uint64_t request,
                         std::vector<std::string> labels);

}  // namespace functions
