#include "functions/read_all.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "functions/unique_fd.hpp"

namespace functions {

types::Result<std::string> ReadAll(const std::string& shown_path, int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(types::Error::System("read", shown_path, errno));
    }
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

types::Result<std::string> ReadWholeFile(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(types::Error::System("open", path, errno));
  return ReadAll(path, fd.get());
}

}  // namespace functions
