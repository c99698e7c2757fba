#include "ui/paste_rows.hpp"

namespace ui {

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    const auto tab = line.find('\t');
    cells.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

std::vector<PastedLine> SplitPasted(std::string_view pasted) {
  std::vector<std::string_view> lines;
  while (!pasted.empty()) {
    const auto end = pasted.find('\n');
    std::string_view line = pasted.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    pasted.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  std::vector<PastedLine> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto cells = SplitAtTabs(lines[i]);
    out.push_back(PastedLine{i + 1, std::vector<std::string>(cells.begin(), cells.end())});
  }
  return out;
}

}  // namespace ui
