#pragma once
#include <sys/types.h>

#include <string>
#include <utility>

#include "functions/unique_fd.hpp"
#include "types/error.hpp"

namespace functions {

// A file made in `folder` to become `folder/base`. Where the file system allows, it has no
// name until it takes its place (O_TMPFILE), so a crash leaves nothing behind; elsewhere it
// lives under a temporary name of ours (see temporary_names.hpp) and is removed when it goes
// away unpublished.
class NewFile {
 public:
  enum class Naming { kUnnamedWherePossible, kNamed };

  // Created with `mode` less the process's creation mask. Errors name `shown_path` and keep
  // the system's errno as their code.
  static types::Result<NewFile> Create(const std::string& shown_path, const std::string& folder,
                                       const std::string& base, mode_t mode,
                                       Naming naming = Naming::kUnnamedWherePossible);

  NewFile(NewFile&& other) noexcept
      : fd_(std::move(other.fd_)),
        shown_path_(std::move(other.shown_path_)),
        folder_(std::move(other.folder_)),
        base_(std::move(other.base_)),
        temporary_(std::exchange(other.temporary_, {})) {}
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  int fd() const { return fd_.get(); }
  bool named() const { return !temporary_.empty(); }
  // Where the file lies under its temporary name; empty while it has none.
  std::string temporary_path() const { return temporary_.empty() ? std::string() : Path(temporary_); }

  // Gives a file still unnamed a temporary name of ours (see temporary_names.hpp), so that a
  // record of the write can find it after a crash; nothing for a file named already. The
  // folder's entry is not synced here.
  types::Result<> NameTemporarily();

  // Whether Publish makes the new name durable itself, or leaves that to a caller that
  // publishes many files and syncs each folder once after them all.
  enum class FolderSync { kNow, kByCaller };

  // Gives the file its name. `replace`: in one step over whatever is there (rename). Else
  // only where nothing is there yet: an error with code EEXIST, and nothing changed, when
  // something is. The folder is synced after (unless the caller does), so the new name
  // survives a crash.
  types::Result<> Publish(bool replace, FolderSync sync = FolderSync::kNow);

 private:
  NewFile(UniqueFd fd, std::string shown_path, std::string folder, std::string base, std::string temporary)
      : fd_(std::move(fd)),
        shown_path_(std::move(shown_path)),
        folder_(std::move(folder)),
        base_(std::move(base)),
        temporary_(std::move(temporary)) {}

  types::Result<> LinkUnnamed(const std::string& name);
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  UniqueFd fd_;
  std::string shown_path_;
  std::string folder_;
  std::string base_;
  std::string temporary_;  // the name while it has one of ours; empty when unnamed or published
};

// Makes `folder`'s entries durable; harmless when it fails, as the data is synced already.
void SyncFolder(const std::string& folder);

}  // namespace functions
