#include "functions/lines.hpp"

namespace functions {

bool SplitLines(std::string_view bytes, std::vector<std::string>& lines) {
  lines.clear();
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    const bool terminated = end != std::string_view::npos;
    if (!terminated) end = bytes.size();
    std::string_view line = bytes.substr(0, end);
    if (line.size() > kMaxLineBytes) return false;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    bytes.remove_prefix(terminated ? end + 1 : end);
  }
  return true;
}

}  // namespace functions
