#include "functions/file_holds.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace functions {

bool FileHolds(int fd, std::string_view bytes) {
  struct stat status {};
  // A file of another size differs without a byte read.
  if (::fstat(fd, &status) != 0 || static_cast<std::size_t>(status.st_size) != bytes.size()) return false;
  // Small enough for a thread's stack, large enough that a read costs little per byte.
  std::array<char, 64 * 1024> piece;
  std::size_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, piece.data(), piece.size(), static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The end of the file: it held `bytes` if it ends where they do.
    if (got == 0) return at == bytes.size();
    const auto count = static_cast<std::size_t>(got);
    if (count > bytes.size() - at || std::memcmp(piece.data(), bytes.data() + at, count) != 0) return false;
    at += count;
  }
}

}  // namespace functions
