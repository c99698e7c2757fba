#include "functions/folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "functions/limits.hpp"
#include "functions/load_log.hpp"
#include "functions/read_all.hpp"
#include "functions/temporary_names.hpp"
#include "functions/unique_fd.hpp"
#include "types/handle.hpp"

namespace functions {
namespace {

using types::Error;

constexpr std::string_view kExportDefault = "export default";

using DirHandle = types::Handle<DIR*, &::closedir>;

// Whether the entry is a folder, following a link: the listing mostly says so itself.
bool IsFolder(DIR* dir, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::fstatat(::dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// A regular file's bytes in `buffer` when it holds just the size it reports, within the limit;
// nothing otherwise. One byte more than the size is asked for, to see that the end is there.
std::optional<std::string_view> ReadReportedSize(int fd, const struct stat& st, std::string& buffer) {
  if (st.st_size <= 0 || static_cast<std::size_t>(st.st_size) > kMaxLanguageFileBytes) return std::nullopt;
  const auto size = static_cast<std::size_t>(st.st_size);
  // Room kept from the last file is used as it is: nothing is zeroed, and the read fills what
  // is looked at.
  std::size_t filled = 0;
  bool failed = false;
  buffer.clear();  // nothing of the last file is copied when the room grows
  buffer.resize_and_overwrite(std::max(buffer.capacity(), size + 1), [&](char* into, std::size_t room) {
    while (filled < size + 1) {
      const ssize_t got = ::read(fd, into + filled, room - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failed = true;
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return filled;
  });
  if (failed || filled != size) return std::nullopt;
  return std::string_view(buffer).substr(0, size);
}

types::Result<std::string> ReadEntry(const std::string& path) {
  auto text = ReadEntryBytes(path);
  if (!text) return text;
  if (const auto at = text->find(kExportDefault); at != std::string::npos) {
    text->erase(at, kExportDefault.size());
  }
  return text;
}

}  // namespace

types::Result<std::vector<FolderEntry>> ListFolder(const std::string& path, std::vector<std::string>* kept_copies) {
  // Non-blocking, so that a pipe given as the folder fails at once instead of waiting.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(Error::System("open", path, errno));
  DirHandle dir(::fdopendir(fd.get()));
  if (!dir) return std::unexpected(Error::System("readdir", path, errno));
  static_cast<void>(fd.release());

  std::vector<FolderEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return std::unexpected(Error::System("readdir", path, errno));
      break;
    }
    const std::string_view name = entry->d_name;
    // Our own files on their way in are no language files, even when a crash left one.
    if (name == "." || name == ".." || IsOwnTemporaryName(name)) {
      if (kept_copies != nullptr && SafetyCopyBase(name)) kept_copies->emplace_back(name);
      continue;
    }
    entries.push_back(FolderEntry{std::string(name), IsFolder(dir.get(), *entry)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  if (kept_copies != nullptr) std::sort(kept_copies->begin(), kept_copies->end());
  return entries;
}

types::Result<std::string> ReadEntryBytes(const std::string& path) {
  std::string bytes;
  auto read = ReadEntryBytes(path, bytes);
  if (!read) return std::unexpected(std::move(read.error()));
  bytes.resize(read->size());
  return bytes;
}

types::Result<std::string_view> ReadEntryBytes(const std::string& path, std::string& buffer) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    // A socket cannot be opened at all; like a pipe or a device it has nothing to give.
    struct stat st {};
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return std::string_view();
    return std::unexpected(Error::System("open", path, error));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(Error::System("stat", path, errno));
  if (S_ISDIR(st.st_mode)) {
    // Only a folder that reports a size is read, and fails.
    if (st.st_size == 0) return std::string_view();
    return std::unexpected(Error::System("read", path, EISDIR));
  }
  if (!S_ISREG(st.st_mode)) return std::string_view();
  if (const auto bytes = ReadReportedSize(fd.get(), st, buffer)) return *bytes;
  // Anything but the plain case (no size reported, a failure, a file that grew or shrank) is
  // read over again the one way that knows them all.
  if (::lseek(fd.get(), 0, SEEK_SET) != 0) return std::unexpected(Error::System("read", path, errno));
  auto bytes = ReadAll(path, fd.get(), kMaxLanguageFileBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  buffer = std::move(*bytes);
  return std::string_view(buffer);
}

types::Result<std::vector<types::Lang>> OpenFolder(const std::string& path) {
  auto entries = ListFolder(path);
  if (!entries) return std::unexpected(LogFailedLoad(std::move(entries.error())));
  std::vector<types::Lang> langs;
  langs.reserve(entries->size());
  for (FolderEntry& entry : *entries) {
    auto text = ReadFile(path + "/" + entry.name);
    if (!text) return std::unexpected(text.error());
    langs.push_back(types::Lang{std::move(entry.name), std::move(*text)});
  }
  return langs;
}

types::Result<std::string> ReadFile(const std::string& path) {
  auto text = ReadEntry(path);
  if (!text) return std::unexpected(LogFailedLoad(std::move(text.error())));
  return text;
}

}  // namespace functions
