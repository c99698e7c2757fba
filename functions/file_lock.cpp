#include "functions/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace functions {
namespace {

using types::Error;

// Each round means another writer replaced the file while we waited; every such writer
// has finished, so this is never reached by honest contention.
constexpr int kMaxRounds = 10000;

Error NotRegular(const std::string& shown_path) {
  return Error::Plain("open " + shown_path + ": not a regular file");
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

types::Result<LockedFile> LockedFile::Open(const std::string& shown_path, const std::string& resolved) {
  for (int round = 0; round < kMaxRounds; ++round) {
    // Looked at before it is opened: opening a device or a pipe may itself do something.
    struct stat seen {};
    if (::stat(resolved.c_str(), &seen) != 0) return std::unexpected(Error::System("open", shown_path, errno));
    if (S_ISDIR(seen.st_mode)) return std::unexpected(Error::System("open", shown_path, EISDIR));
    if (!S_ISREG(seen.st_mode)) return std::unexpected(NotRegular(shown_path));

    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int write_error = 0;
    UniqueFd fd(::open(resolved.c_str(), O_RDWR | kFlags));
    if (!fd.valid()) {
      write_error = errno;
      if (write_error == ENOENT) continue;  // replaced between the look and the open
      fd = UniqueFd(::open(resolved.c_str(), O_RDONLY | kFlags));
      if (!fd.valid()) {
        if (errno == ENOENT) continue;
        return std::unexpected(Error::System("open", shown_path, errno));
      }
    }
    struct stat locked {};
    if (::fstat(fd.get(), &locked) != 0) return std::unexpected(Error::System("stat", shown_path, errno));
    if (!S_ISREG(locked.st_mode)) return std::unexpected(NotRegular(shown_path));

    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return std::unexpected(Error::System("lock", shown_path, errno));
    }
    // The writer before us may have renamed a new file over this one: then ours is no longer
    // the file, and its lock guards nothing.
    struct stat now {};
    if (::stat(resolved.c_str(), &now) != 0) {
      if (errno == ENOENT) continue;
      return std::unexpected(Error::System("stat", shown_path, errno));
    }
    if (!SameFile(now, locked)) continue;
    if (::fstat(fd.get(), &locked) != 0) return std::unexpected(Error::System("stat", shown_path, errno));
    return LockedFile(std::move(fd), write_error, locked, shown_path, resolved);
  }
  return std::unexpected(Error::Plain("open " + shown_path + ": the file keeps being replaced"));
}

}  // namespace functions
