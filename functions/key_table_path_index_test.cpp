#include "functions/key_table_path_index.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using functions::PathIndex;

// Past several growths, every path keeps its place, a path given twice keeps its first, and a
// path never given is not found, however near it is to one that was.
TEST(PathIndexTest, FindsEveryPathAtItsPlaceThroughGrowth) {
  std::vector<std::string> paths = {"", "a", "\"a.b\"", "a.b", "b"};
  for (int i = 0; i < 5000; ++i) paths.push_back("key_" + std::to_string(i));
  PathIndex index;  // no room asked for: it grows as paths come
  for (std::size_t place = 0; place < paths.size(); ++place) EXPECT_TRUE(index.Insert(paths[place], place)) << paths[place];
  for (std::size_t place = 0; place < paths.size(); ++place) {
    EXPECT_FALSE(index.Insert(paths[place], place + 1)) << paths[place];
    EXPECT_EQ(index.Find(paths[place]), place) << paths[place];
  }
  for (const std::string_view absent : {"key_5000", "key_", "a.", "A", "key_0 ", "\"a\""}) {
    EXPECT_EQ(index.Find(absent), std::nullopt) << absent;
  }
}

TEST(PathIndexTest, AnEmptyIndexFindsNothing) {
  EXPECT_EQ(PathIndex().Find(""), std::nullopt);
  EXPECT_EQ(PathIndex(100).Find("a"), std::nullopt);
}

}  // namespace
