#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One line of text pasted from a spreadsheet, split into its tab-separated cells.
struct PastedLine {
  std::size_t line = 0;  // counted from 1 in the pasted text
  std::vector<std::string> cells;
};

// The cells of one line, split at every tab and not trimmed; one cell when it holds no tab.
std::vector<std::string_view> SplitAtTabs(std::string_view line);

// The lines of `pasted`: each ends at a line feed, a carriage return before it dropped with it
// (spreadsheets copy with either ending); empty lines at the end are no rows. Cells are split
// at every tab and not trimmed: a text may begin or end with a space on purpose.
std::vector<PastedLine> SplitPasted(std::string_view pasted);

}  // namespace ui
