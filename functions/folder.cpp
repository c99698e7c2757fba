#include "functions/folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

types::Result<std::vector<std::string>> ListNames(const std::string& path) {
  // Non-blocking, so that a pipe given as the folder fails at once instead of waiting.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(Error::System("open", path, errno));
  DirHandle dir(::fdopendir(fd.get()));
  if (!dir) return std::unexpected(Error::System("readdir", path, errno));
  static_cast<void>(fd.release());

  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) return std::unexpected(Error::System("readdir", path, errno));
      break;
    }
    const std::string_view name = entry->d_name;
    // Our own files on their way in are no language files, even when a crash left one.
    if (name == "." || name == ".." || IsOwnTemporaryName(name)) continue;
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

types::Result<std::string> ReadEntry(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    // A socket cannot be opened at all; like a pipe or a device it has nothing to give.
    struct stat st {};
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return std::string();
    return std::unexpected(Error::System("open", path, error));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(Error::System("stat", path, errno));
  if (S_ISDIR(st.st_mode)) {
    // Only a folder that reports a size is read, and fails.
    if (st.st_size == 0) return std::string();
    return std::unexpected(Error::System("read", path, EISDIR));
  }
  // A pipe or a device holds no text of a file; reading one could wait or run on for ever.
  if (!S_ISREG(st.st_mode)) return std::string();
  auto text = ReadAll(path, fd.get(), kMaxLanguageFileBytes);
  if (!text) return text;
  if (const auto at = text->find(kExportDefault); at != std::string::npos) {
    text->erase(at, kExportDefault.size());
  }
  return text;
}

}  // namespace

types::Result<std::vector<types::Lang>> OpenFolder(const std::string& path) {
  auto names = ListNames(path);
  if (!names) return std::unexpected(LogFailedLoad(std::move(names.error())));
  std::vector<types::Lang> langs;
  langs.reserve(names->size());
  for (std::string& name : *names) {
    auto text = ReadFile(path + "/" + name);
    if (!text) return std::unexpected(text.error());
    langs.push_back(types::Lang{std::move(name), std::move(*text)});
  }
  return langs;
}

types::Result<std::string> ReadFile(const std::string& path) {
  auto text = ReadEntry(path);
  if (!text) return std::unexpected(LogFailedLoad(std::move(text.error())));
  return text;
}

}  // namespace functions
