#pragma once
#include <sys/types.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "functions/file_lock.hpp"
#include "functions/in_place_write.hpp"
#include "functions/new_file.hpp"
#include "types/error.hpp"

namespace functions {

// Where a write to `path` really lands: symbolic links followed to the file they lead to
// (which need not exist yet), and the folder part made canonical. Errors name `path`.
types::Result<std::string> ResolveTarget(const std::string& path);

// New content for a locked file, written out and synced, waiting to take the old content's
// place. Dropped without Commit, it leaves no trace.
class StagedContent {
 public:
  class Way;  // how the content goes in: by a rename, or in place
  explicit StagedContent(std::unique_ptr<Way> way);
  StagedContent(StagedContent&&) noexcept;
  StagedContent& operator=(StagedContent&&) noexcept;
  ~StagedContent();

  // Puts the new content in place; on failure the file keeps its old bytes. Once only, while
  // the file is still locked. `sync` kByCaller leaves the folder's sync after a rename to a
  // caller that puts many files in place.
  types::Result<> Commit(NewFile::FolderSync sync = NewFile::FolderSync::kNow);

  // Whether the content goes in by a rewrite in place, which a crash can cut short; one by a
  // rename cannot be.
  bool in_place() const;

  // Gives new content that a rename puts in place a temporary name beside the file, so that a
  // record of the write can find it after a crash (the folder's entry is not synced here);
  // nothing for a rewrite in place. Answers where it lies, or "" for a rewrite in place.
  types::Result<std::string> NameTemporarily();

 private:
  std::unique_ptr<Way> way_;
};

// Prepares `bytes` to replace `file`'s content so that readers see the old bytes or the new,
// never a mix, and the file keeps everything but its content: owner, group, permission bits,
// extended attributes and access control lists, and every one of its names.
//
// Mostly the new content is a new file beside the old one (unnamed where the file system
// allows) that a rename puts in its place. A file with more than one hard link, in a folder
// we may not write, or whose owner, group or attributes the new file could not be given, is
// rewritten in place instead, with a copy of its old bytes kept until the new ones are synced
// (see in_place_write.hpp).
// `old_bytes` says who keeps the old bytes of a rewrite in place (see in_place_write.hpp).
// `leftovers`: whether the new content a dead writer left beside the file is removed here, or
// was by the caller (RemoveLeftovers) for many files of one folder at once.
enum class Leftovers { kRemovedHere, kRemovedByCaller };
types::Result<StagedContent> StageContent(const LockedFile& file, std::string_view bytes,
                                          InPlaceRewrite::OldBytes old_bytes = InPlaceRewrite::OldBytes::kCopied,
                                          Leftovers leftovers = Leftovers::kRemovedHere);

// Removes from `folder` the new content left beside any of the files named `bases` by writers
// that died, in one look at the folder. Only for files whose locks the caller holds: no other
// writer of them is then between staging and renaming.
void RemoveLeftovers(const std::string& folder, const std::set<std::string, std::less<>>& bases);

// StageContent, then Commit.
types::Result<> ReplaceContent(const LockedFile& file, std::string_view bytes);

// The whole write of one file: resolve `path`, lock the file, replace its content. A file
// that does not exist yet is created whole, with `new_mode` less the process's creation
// mask, never over a file that appears meanwhile.
types::Result<> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t new_mode);

// The same for a file Keldrane alone writes (the recent folders, the configuration's copy),
// refused when `path` itself is a symbolic link: a link planted there would send the write to
// whatever file it names.
types::Result<> WriteOwnFileAtomically(const std::string& path, std::string_view bytes, mode_t new_mode);

}  // namespace functions
