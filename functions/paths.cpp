/*
 * Finds the user's folders from the environment and works on paths as text. StateFolder falls back
 * on HomeDir and passes its error on; both its results go through JoinPath, and so through
 * CleanPath, which settles slashes, "." and "..". Only MakeParentFolders touches the disk, so ".."
 * is resolved without regard to symbolic links.
 */
#include "functions/paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace functions {

types::Result<std::string> HomeDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return std::unexpected(types::Error::Plain("HOME is not set"));
  if (*home == '\0') return std::unexpected(types::Error::Plain("HOME is empty"));
  return std::string(home);
}

types::Result<std::string> StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return JoinPath(state, "keldrane");
  auto home = HomeDir();
  if (!home) return std::unexpected(home.error());
  return JoinPath(*home, ".local/state/keldrane");
}

// Where a user's folders have been is nobody else's business.
types::Result<> MakeParentFolders(const std::string& file) {
  // Starting at 1 skips the root's slash. For "/a/b/f" this makes "/a", then "/a/b": parents
  // first, as mkdir makes one level at a time.
  for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    const std::string folder = file.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::unexpected(types::Error::System("mkdir", folder, errno));
    }
  }
  return {};
}

std::string CleanPath(std::string_view path) {
  const bool rooted = !path.empty() && path.front() == '/';
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // In "a/../.." the first ".." removes "a", and the second, with nothing left to remove, is
      // kept, giving "..". A rooted path drops it instead, as nothing lies above the root.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back('/');
    out.append(parts[i]);
  }
  if (out.empty()) return std::string(1, '.');
  return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  // The slash is added whatever `a` holds, so an empty `a` gives a rooted result.
  std::string joined(a);
  joined.push_back('/');
  joined.append(b);
  return CleanPath(joined);
}

std::string DirName(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace functions
