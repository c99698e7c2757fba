#include "functions/paths.hpp"

#include <cstdlib>
#include <vector>

namespace functions {

types::Result<std::string> HomeDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return std::unexpected(types::Error::Plain("HOME is not set"));
  if (*home == '\0') return std::unexpected(types::Error::Plain("HOME is empty"));
  return std::string(home);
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
  std::string joined(a);
  joined.push_back('/');
  joined.append(b);
  return CleanPath(joined);
}

}  // namespace functions
