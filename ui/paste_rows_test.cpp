#include "ui/paste_rows.hpp"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::pair<std::size_t, std::vector<std::string>>>;

Lines Split(std::string_view pasted) {
  Lines out;
  for (const auto& line : ui::SplitPasted(pasted)) out.emplace_back(line.line, line.cells);
  return out;
}

TEST(SplitPastedTest, LinesOfTabSeparatedCells) {
  struct Case {
    const char* name;
    std::string pasted;
    Lines lines;
  };
  const Case cases[] = {
      {"line feeds", "a\tA\tÄ\nb\tB\tBB", {{1, {"a", "A", "Ä"}}, {2, {"b", "B", "BB"}}}},
      {"carriage return line feeds", "a\tA\r\nb\tB\r\n", {{1, {"a", "A"}}, {2, {"b", "B"}}}},
      {"trailing empty lines ignored", "a\tA\n\n\r\n", {{1, {"a", "A"}}}},
      {"empty line inside kept", "a\tA\n\nb\tB\n", {{1, {"a", "A"}}, {2, {""}}, {3, {"b", "B"}}}},
      {"cells not trimmed, empty cells kept", " a \t\t B \t", {{1, {" a ", "", " B ", ""}}}},
      {"a lone carriage return inside a line stays", "a\tA\rB\n", {{1, {"a", "A\rB"}}}},
      {"nothing", "", {}},
      {"only line ends", "\n\r\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.pasted), c.lines) << c.name;
}

}  // namespace
