#include "functions/atomic_write.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "functions/file_lock.hpp"
#include "functions/unique_fd.hpp"

namespace functions {
namespace {

using types::Error;

constexpr int kMaxLinks = 40;

std::string DirName(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

types::Result<std::string> RealDir(const std::string& shown_path, const std::string& dir) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  if (!real) return std::unexpected(Error::System("open", shown_path, errno));
  return std::string(real.get());
}

// A name for the temporary file that no other writer picks: random, beside the target.
types::Result<std::string> TemporaryName(const std::string& shown_path, const std::string& resolved) {
  unsigned char random[8];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    return std::unexpected(Error::System("open", shown_path, errno));
  }
  std::string name = DirName(resolved) + "/." + BaseName(resolved) + ".tmp-";
  char hex[3];
  for (unsigned char byte : random) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    name.append(hex);
  }
  return name;
}

types::Result<> WriteAll(const std::string& shown_path, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(Error::System("write", shown_path, errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Everything that happens to the temporary file before it takes the target's place.
types::Result<> FillTemporary(const std::string& shown_path, UniqueFd& fd, std::string_view bytes,
                              const struct stat* old) {
  if (auto written = WriteAll(shown_path, fd.get(), bytes); !written) return written;
  if (old != nullptr) {
    // The owner first: changing it clears set-id bits that the mode then restores. Only a
    // privileged process may give a file away; anyone else keeps its own ownership.
    if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd.get(), old->st_uid, old->st_gid) != 0 && errno != EPERM) {
      return std::unexpected(Error::System("chown", shown_path, errno));
    }
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) {
      return std::unexpected(Error::System("chmod", shown_path, errno));
    }
  }
  if (::fsync(fd.get()) != 0) return std::unexpected(Error::System("sync", shown_path, errno));
  if (fd.Close() != 0) return std::unexpected(Error::System("close", shown_path, errno));
  return {};
}

// Makes the rename itself durable; the new bytes are already safe, so failure is harmless.
void SyncFolder(const std::string& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

types::Result<std::string> ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    if (hops > kMaxLinks) return std::unexpected(Error::System("open", path, ELOOP));
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::unexpected(Error::System("open", path, errno));
      break;  // a file still to be created
    }
    if (S_ISDIR(st.st_mode)) return std::unexpected(Error::System("open", path, EISDIR));
    if (!S_ISLNK(st.st_mode)) break;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return std::unexpected(Error::System("open", path, errno));
    target.resize(static_cast<std::size_t>(length));
    current = (!target.empty() && target.front() == '/') ? target : DirName(current) + "/" + target;
  }
  const std::string base = BaseName(current);
  if (base.empty() || base == "." || base == "..") {
    return std::unexpected(Error::System("open", path, EISDIR));
  }
  auto dir = RealDir(path, DirName(current));
  if (!dir) return std::unexpected(dir.error());
  return (*dir == "/" ? "" : *dir) + "/" + base;
}

types::Result<> ReplaceFile(const std::string& shown_path, const std::string& resolved,
                            std::string_view bytes, mode_t new_mode) {
  struct stat old {};
  const bool exists = ::lstat(resolved.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return std::unexpected(Error::System("open", shown_path, errno));
  if (exists && S_ISDIR(old.st_mode)) {
    return std::unexpected(Error::System("open", shown_path, EISDIR));
  }
  if (exists && !S_ISREG(old.st_mode)) {
    // Renaming over a device, a pipe or a socket would not write to it but destroy it.
    return std::unexpected(Error::Plain("open " + shown_path + ": not a regular file"));
  }

  // A new file gets its bits from the kernel, which applies the creation mask; an existing
  // file's bits are copied once the temporary file is filled.
  const mode_t create_mode = exists ? 0600 : new_mode;
  std::string temporary;
  UniqueFd fd;
  for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
    auto name = TemporaryName(shown_path, resolved);
    if (!name) return std::unexpected(name.error());
    temporary = std::move(*name);
    fd = UniqueFd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode));
    if (!fd.valid() && errno != EEXIST) {
      return std::unexpected(Error::System("open", shown_path, errno));
    }
  }
  if (!fd.valid()) return std::unexpected(Error::System("open", shown_path, EEXIST));

  auto filled = FillTemporary(shown_path, fd, bytes, exists ? &old : nullptr);
  if (filled && ::rename(temporary.c_str(), resolved.c_str()) != 0) {
    filled = std::unexpected(Error::System("rename", shown_path, errno));
  }
  if (!filled) {
    fd = UniqueFd();
    ::unlink(temporary.c_str());
    return filled;
  }
  SyncFolder(DirName(resolved));
  return {};
}

types::Result<> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t new_mode) {
  auto resolved = ResolveTarget(path);
  if (!resolved) return std::unexpected(resolved.error());
  FileLock lock(*resolved);
  return ReplaceFile(path, *resolved, bytes, new_mode);
}

}  // namespace functions
