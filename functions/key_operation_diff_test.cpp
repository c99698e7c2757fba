/*
 * Checks DiffOfEdits in two ways: one case against a diff written out by hand, and a table of
 * edits against properties that hold whatever the edits. The second test splits the old and new
 * text into lines and compares them with what the diff reports, so its cases need no expected
 * diff. Applied builds the new text for both tests without using the code under test.
 */
#include "functions/key_operation_diff.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace functions {
namespace {

// The edits must be in ascending order and not overlap, as each step copies the old bytes from the
// end of the edit before.
std::string Applied(std::string_view before, const std::vector<ByteEdit>& edits) {
  std::string after;
  std::size_t copied = 0;
  for (const ByteEdit& edit : edits) {
    after.append(before.substr(copied, edit.from - copied)).append(edit.text);
    copied = edit.to;
  }
  return after.append(before.substr(copied));
}

std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    std::string line(bytes.substr(0, newline));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (newline == std::string_view::npos) break;
    bytes.remove_prefix(newline + 1);
  }
  return lines;
}

TEST(KeyOperationDiff, LinesTakenAwayAndPutInWithTheirOwnNumbers) {
  // Line 2 goes, a new line 4 comes before the old line 5, and a comma goes from line 6.
  const std::string before = "{\n  a: 1,\n  b: 2,\n  c: {\n    d: 3,\n  },\n  e: 4\n}\n";
  const std::vector<ByteEdit> edits = {
      {2, 10, ""},
      {25, 25, "    x: 9,\n"},
      {38, 39, ""},
  };
  // Pins the byte offsets first, so that a miscounted edit fails here and not in the diff.
  ASSERT_EQ(Applied(before, edits), "{\n  b: 2,\n  c: {\n    x: 9,\n    d: 3,\n  }\n  e: 4\n}\n");
  const std::vector<DiffLine> expected = {
      {'-', 2, "  a: 1,"},
      {'+', 4, "    x: 9,"},
      {'-', 6, "  },"},
      {'+', 6, "  }"},
  };
  EXPECT_EQ(DiffOfEdits(before, edits), expected);
}

// Whatever the edits, the lines the diff takes away are the old file's at their numbers, those
// it puts in the new file's at theirs, and every other line of the new file is an old one, in
// order.
TEST(KeyOperationDiff, RebuildsTheNewLinesFromTheOldOnes) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<ByteEdit> edits;
  };
  const std::string crlf = "export default {\r\n  a: 'A',\r\n  b: 'B', c: 'C',\r\n  d: 'D'\r\n};\r\n";
  const Case cases[] = {
      {"nothing", crlf, {}},
      {"within one line", crlf, {{30, 37, ""}}},
      {"a line and a byte of the next", crlf, {{18, 29, ""}, {38, 38, " "}}},
      {"insert at the start of the file", crlf, {{0, 0, "// head\r\n"}}},
      {"insert without a line end", crlf, {{18, 18, "  x: 1, "}}},
      {"lines joined", crlf, {{27, 29, ""}}},
      {"to the end without a final line end", "a\nb\nc", {{2, 5, "B\nC\nD"}}},
      {"several groups",
       "1\n2\n3\n4\n5\n6\n7\n8\n",
       {{0, 2, ""}, {4, 4, "x\ny\n"}, {10, 12, "six\n"}, {16, 16, "9\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto old_lines = LinesOf(c.before);
    const auto new_lines = LinesOf(Applied(c.before, c.edits));
    std::map<std::size_t, std::string> taken, put;
    for (const DiffLine& line : DiffOfEdits(c.before, c.edits)) {
      if (line.change == '-') {
        ASSERT_LE(line.line, old_lines.size());
        EXPECT_EQ(line.text, old_lines[line.line - 1]);
        taken.emplace(line.line, line.text);
      } else {
        ASSERT_EQ(line.change, '+');
        ASSERT_LE(line.line, new_lines.size());
        EXPECT_EQ(line.text, new_lines[line.line - 1]);
        put.emplace(line.line, line.text);
      }
    }
    std::vector<std::string> kept_old, kept_new;
    for (std::size_t i = 0; i < old_lines.size(); ++i) {
      if (!taken.contains(i + 1)) kept_old.push_back(old_lines[i]);
    }
    for (std::size_t i = 0; i < new_lines.size(); ++i) {
      if (!put.contains(i + 1)) kept_new.push_back(new_lines[i]);
    }
    // A changed line that the diff left out would stay in one list without its match in the other,
    // and fail here.
    EXPECT_EQ(kept_old, kept_new);
    // A diff that took away and put back every line would pass the comparison above, so without
    // edits it must be empty.
    if (c.edits.empty()) {
      EXPECT_TRUE(taken.empty() && put.empty());
    }
  }
}

}  // namespace
}  // namespace functions
