#include "functions/read_all.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "functions/unique_fd.hpp"

namespace functions {
namespace {

using types::Error;

Error TooLarge(const std::string& shown_path, std::size_t limit, std::size_t size) {
  // Limits are whole megabytes; the size is given exactly. EFBIG lets a caller tell a file too
  // large from one that failed to read.
  return Error{"read " + shown_path + ": file is larger than " + std::to_string(limit >> 20) + " MB (" +
                   std::to_string(size) + " bytes)",
               EFBIG};
}

std::size_t ReportedSize(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return 0;
  return static_cast<std::size_t>(st.st_size);
}

// One read, retried when a signal cut it off before any byte came.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
  ssize_t got;
  do {
    got = ::read(fd, into, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

types::Result<std::string> ReadAll(const std::string& shown_path, int fd, std::size_t limit) {
  const std::size_t reported = ReportedSize(fd);
  if (reported > limit) return std::unexpected(TooLarge(shown_path, limit, reported));

  // The reported size first, straight into place and not zeroed first (the read fills what it
  // gives, and the rest is cut off); then on until the end, since the file may have grown, and
  // some file systems report no size at all.
  std::string bytes;
  int failure = 0;
  bytes.resize_and_overwrite(reported, [&](char* into, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
      const ssize_t got = ReadSome(fd, into + filled, size - filled);
      if (got < 0) {
        failure = errno;
        return std::size_t{0};
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  });
  if (failure != 0) return std::unexpected(Error::System("read", shown_path, failure));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ReadSome(fd, chunk, sizeof chunk);
    if (got < 0) return std::unexpected(Error::System("read", shown_path, errno));
    if (got == 0) return bytes;
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      return std::unexpected(
          TooLarge(shown_path, limit, std::max(ReportedSize(fd), bytes.size() + static_cast<std::size_t>(got))));
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

types::Result<std::string> ReadRegularFile(const std::string& path, std::size_t limit) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(Error::System("open", path, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(Error::System("stat", path, errno));
  if (S_ISDIR(st.st_mode)) return std::unexpected(Error::System("read", path, EISDIR));
  if (!S_ISREG(st.st_mode)) return std::unexpected(Error::Plain("read " + path + ": not a regular file"));
  return ReadAll(path, fd.get(), limit);
}

}  // namespace functions
