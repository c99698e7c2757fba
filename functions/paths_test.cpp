/*
 * Checks the path functions that need no disk: HomeDir under a HOME set for each block, and
 * CleanPath and JoinPath on plain strings. CleanPath's cases are a table run through one
 * parameterized test, so each pair passes or fails by itself.
 */
#include "functions/paths.hpp"

#include <gtest/gtest.h>

#include "functions/test_support.hpp"

namespace {

TEST(HomeDirTest, ComesFromHomeAlone) {
  // The trailing slash must come back: HomeDir returns the value as written, uncleaned.
  testsupport::ScopedEnv home("HOME", "/some/where/");
  auto found = functions::HomeDir();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, "/some/where/");
}

TEST(HomeDirTest, UnsetOrEmptyFails) {
  {
    // Each block keeps its ScopedEnv to itself, so the two settings of HOME do not overlap.
    testsupport::ScopedEnv home("HOME", std::nullopt);
    auto found = functions::HomeDir();
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error().text, "HOME is not set");
  }
  {
    testsupport::ScopedEnv home("HOME", "");
    auto found = functions::HomeDir();
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error().text, "HOME is empty");
  }
}

struct CleanCase {
  const char* in;
  const char* out;
};

// GoogleTest prints a parameter through this, so a failing case is shown by its input path rather
// than as raw bytes.
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.in; }

class CleanPathTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanPathTest, Cleans) { EXPECT_EQ(functions::CleanPath(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Paths, CleanPathTest,
                         testing::Values(CleanCase{"", "."}, CleanCase{"/", "/"}, CleanCase{"//a//b/", "/a/b"},
                                         CleanCase{"/home/u/./x", "/home/u/x"}, CleanCase{"/a/b/../c", "/a/c"},
                                         CleanCase{"/../a", "/a"}, CleanCase{"a/../..", ".."},
                                         CleanCase{"../../a", "../../a"}, CleanCase{"a/b/..", "a"},
                                         CleanCase{"./", "."}));

TEST(JoinPathTest, TrailingSlashGivesNoDoubledSlash) {
  EXPECT_EQ(functions::JoinPath("/home/u/", "Add-translations-config"), "/home/u/Add-translations-config");
  EXPECT_EQ(functions::JoinPath("/home/u", "Downloads"), "/home/u/Downloads");
}

}  // namespace
