#include "functions/new_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "functions/temporary_names.hpp"

namespace functions {
namespace {

using types::Error;

constexpr int kNameAttempts = 100;

}  // namespace

void SyncFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

types::Result<NewFile> NewFile::Create(const std::string& shown_path, const std::string& folder,
                                       const std::string& base, mode_t mode, Naming naming) {
  if (naming == Naming::kUnnamedWherePossible) {
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd.valid()) return NewFile(std::move(fd), shown_path, folder, base, "");
    // Older kernels take the flag for O_DIRECTORY; some file systems have no unnamed files.
    if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) {
      return std::unexpected(Error::System("open", shown_path, errno));
    }
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    auto name = TemporaryName(shown_path, base);
    if (!name) return std::unexpected(name.error());
    UniqueFd fd(::open((folder + "/" + *name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.valid()) return NewFile(std::move(fd), shown_path, folder, base, std::move(*name));
    if (errno != EEXIST) return std::unexpected(Error::System("open", shown_path, errno));
  }
  return std::unexpected(Error::System("open", shown_path, EEXIST));
}

NewFile::~NewFile() {
  if (!temporary_.empty()) ::unlink(Path(temporary_).c_str());
}

// Names the unnamed file `name`, which must not exist. Through /proc first, which needs no
// privilege; AT_EMPTY_PATH needs one but no /proc.
types::Result<> NewFile::LinkUnnamed(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, Path(name).c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  if (errno == ENOENT || errno == EPERM || errno == EACCES) {
    if (::linkat(fd_.get(), "", AT_FDCWD, Path(name).c_str(), AT_EMPTY_PATH) == 0) return {};
  }
  return std::unexpected(Error::System("link", shown_path_, errno));
}

types::Result<> NewFile::NameTemporarily() {
  if (!temporary_.empty()) return {};
  for (int attempt = 0;; ++attempt) {
    auto name = TemporaryName(shown_path_, base_);
    if (!name) return std::unexpected(name.error());
    auto linked = LinkUnnamed(*name);
    if (linked) {
      temporary_ = std::move(*name);
      return {};
    }
    if (linked.error().code != EEXIST || attempt + 1 >= kNameAttempts) return linked;
  }
}

types::Result<> NewFile::Publish(bool replace, FolderSync sync) {
  if (!replace) {
    if (temporary_.empty()) {
      if (auto linked = LinkUnnamed(base_); !linked) return linked;
    } else {
      if (::link(Path(temporary_).c_str(), Path(base_).c_str()) != 0) {
        return std::unexpected(Error::System("link", shown_path_, errno));
      }
      ::unlink(Path(temporary_).c_str());
      temporary_.clear();
    }
    if (sync == FolderSync::kNow) SyncFolder(folder_);
    return {};
  }
  // A name of ours for the moment between the link and the rename; listings skip it, and the
  // next writer of this file removes it should we die in between.
  if (auto named = NameTemporarily(); !named) return named;
  if (::rename(Path(temporary_).c_str(), Path(base_).c_str()) != 0) {
    return std::unexpected(Error::System("rename", shown_path_, errno));  // the destructor removes ours
  }
  temporary_.clear();
  if (sync == FolderSync::kNow) SyncFolder(folder_);
  return {};
}

}  // namespace functions
