#pragma once
#include <sys/stat.h>

#include <string>

#include "functions/unique_fd.hpp"
#include "types/error.hpp"

namespace functions {

// An existing regular file, open and locked for writing. The lock is an advisory lock on the
// file itself (flock), so every writer waits for it: threads of this process, other
// processes, and writers that reach the file through another name (a hard or symbolic link).
// It is held from before the file is read until its new content is in place, and let go when
// the object goes away.
class LockedFile {
 public:
  // Opens `resolved` (from ResolveTarget) read-write where permitted, else read-only, and waits
  // for the lock. A writer that held it before us may have put a new file in place by a
  // rename; the path is then checked to still name the locked file, and the lock taken again
  // on the new one if not. A missing file is an error whose code is ENOENT; errors name
  // `shown_path`.
  static types::Result<LockedFile> Open(const std::string& shown_path, const std::string& resolved);

  int fd() const { return fd_.get(); }
  // Whether `fd()` may write; when not, `write_error()` is why (errno of the read-write open).
  bool writable() const { return write_error_ == 0; }
  int write_error() const { return write_error_; }
  // The file's status when the lock was taken.
  const struct stat& status() const { return status_; }
  const std::string& shown_path() const { return shown_path_; }
  const std::string& resolved() const { return resolved_; }

 private:
  LockedFile(UniqueFd fd, int write_error, const struct stat& status, std::string shown_path,
             std::string resolved)
      : fd_(std::move(fd)),
        write_error_(write_error),
        status_(status),
        shown_path_(std::move(shown_path)),
        resolved_(std::move(resolved)) {}

  UniqueFd fd_;
  int write_error_ = 0;
  struct stat status_ {};
  std::string shown_path_;
  std::string resolved_;
};

}  // namespace functions
