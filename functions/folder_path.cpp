#include "functions/folder_path.hpp"

#include <unistd.h>

#include <cerrno>

#include "functions/paths.hpp"

namespace functions {
namespace {

std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// `path` (absolute) without "." elements, repeated slashes or a trailing slash: each names
// the same folder whatever the file system holds. ".." is kept.
std::string WithoutDotElements(std::string_view path) {
  std::string out;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(at, end - at);
    if (!element.empty() && element != ".") out.append("/").append(element);
    at = end + 1;
  }
  return out.empty() ? std::string("/") : out;
}

types::Result<std::string> WorkingFolder() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::unexpected(types::Error::System("getcwd", ".", errno));
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace

types::Result<std::string> FolderPath(std::string_view typed) {
  if (typed.empty()) return std::unexpected(types::Error::Plain("no folder given"));
  std::string path(typed);
  if (typed == "~" || typed.starts_with("~/")) {
    auto home = HomeDir();
    if (!home) return std::unexpected(types::Error::Plain(std::string(typed) + ": " + home.error().text));
    path = *home + "/" + std::string(typed.substr(1));
  }
  if (path.front() != '/') {
    auto working = WorkingFolder();
    if (!working) return std::unexpected(working.error());
    path = *working + "/" + path;
  }
  return WithoutDotElements(path);
}

std::string FolderName(std::string_view path) {
  path = WithoutTrailingSlashes(path);
  if (path == "/") return std::string(path);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace functions
