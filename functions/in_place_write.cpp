#include "functions/in_place_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "functions/new_file.hpp"
#include "functions/paths.hpp"
#include "functions/read_all.hpp"
#include "functions/temporary_names.hpp"

namespace functions {
namespace {

using types::Error;


std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

types::Result<> WriteAt(const std::string& shown_path, int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(Error::System("write", shown_path, errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return {};
}

// The whole content of `fd` becomes `bytes`, on disk.
types::Result<> Overwrite(const std::string& shown_path, int fd, std::string_view bytes) {
  if (auto written = WriteAt(shown_path, fd, bytes); !written) return written;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    return std::unexpected(Error::System("truncate", shown_path, errno));
  }
  if (::fsync(fd) != 0) return std::unexpected(Error::System("sync", shown_path, errno));
  return {};
}

// A synced file of `bytes` in `folder`; its path.
types::Result<std::string> KeepCopy(const std::string& shown_path, const std::string& folder, const std::string& base,
                                    std::string_view bytes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto name = SafetyCopyName(shown_path, base);
    if (!name) return std::unexpected(name.error());
    const std::string path = folder + "/" + *name;
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      return std::unexpected(Error::System("keep", shown_path, errno));
    }
    auto kept = Overwrite(shown_path, fd.get(), bytes);
    if (!kept || fd.Close() != 0) {
      ::unlink(path.c_str());
      return std::unexpected(kept ? Error::System("keep", shown_path, errno) : kept.error());
    }
    SyncFolder(folder);
    return path;
  }
  return std::unexpected(Error::System("keep", shown_path, EEXIST));
}

}  // namespace

types::Result<InPlaceRewrite> InPlaceRewrite::Prepare(const LockedFile& file, std::string_view bytes,
                                                      OldBytes kept) {
  const std::string& shown = file.shown_path();
  if (!file.writable()) return std::unexpected(Error::System("open", shown, file.write_error()));
  if (::lseek(file.fd(), 0, SEEK_SET) < 0) return std::unexpected(Error::System("seek", shown, errno));
  auto old_bytes = ReadAll(shown, file.fd(), kNoReadLimit);
  if (!old_bytes) return std::unexpected(old_bytes.error());

  if (kept == OldBytes::kKeptByCaller) return InPlaceRewrite(file, std::string(bytes), std::move(*old_bytes), {});
  const std::string base = BaseName(file.resolved());
  auto copy = KeepCopy(shown, DirName(file.resolved()), base, *old_bytes);
  if (!copy && (copy.error().code == EACCES || copy.error().code == EPERM || copy.error().code == EROFS)) {
    copy = KeepCopy(shown, TemporaryFolder(), base, *old_bytes);
  }
  if (!copy) return std::unexpected(copy.error());
  return InPlaceRewrite(file, std::string(bytes), std::move(*old_bytes), std::move(*copy));
}

InPlaceRewrite::InPlaceRewrite(InPlaceRewrite&& other) noexcept
    : file_(other.file_),
      bytes_(std::move(other.bytes_)),
      old_bytes_(std::move(other.old_bytes_)),
      safety_copy_(std::exchange(other.safety_copy_, {})) {}

InPlaceRewrite::~InPlaceRewrite() {
  // Never committed: the file was not touched, so its copy is not needed.
  if (!safety_copy_.empty()) ::unlink(safety_copy_.c_str());
}

types::Result<> InPlaceRewrite::Commit() {
  const std::string& shown = file_->shown_path();
  auto written = Overwrite(shown, file_->fd(), bytes_);
  if (!written && !Overwrite(shown, file_->fd(), old_bytes_)) {
    // Neither the new bytes nor the old: the copy is all that is left of them.
    const std::string kept = std::exchange(safety_copy_, {});
    const std::string where = kept.empty() ? "the write's journal" : kept;
    return std::unexpected(Error{written.error().text + " (the old bytes are kept in " + where + ")", written.error().code});
  }
  return written;
}

}  // namespace functions
