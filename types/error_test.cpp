/*
 * Pins down the exact text and code of both ways to build an `Error`: a table of errno values
 * drives `System`, and a single case covers `Plain`.
 */
#include "types/error.hpp"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

struct SystemCase {
  const char* op;
  const char* path;
  int errnum;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its expected
// text; without it the struct would print as raw bytes.
void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.text; }

class ErrorSystemTest : public testing::TestWithParam<SystemCase> {};

TEST_P(ErrorSystemTest, NamesStepPathAndLowerCaseDescription) {
  const SystemCase& c = GetParam();
  const types::Error error = types::Error::System(c.op, c.path, c.errnum);
  EXPECT_EQ(error.text, c.text);
  EXPECT_EQ(error.code, c.errnum);
}

// The descriptions are the C library's English messages in lower case, so another library or
// locale could break them. An empty path keeps both separators: "open" + " " + "" + ": " gives
// "open : ".
INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorSystemTest,
    testing::Values(SystemCase{"open", "/tmp/lang", ENOENT, "open /tmp/lang: no such file or directory"},
                    SystemCase{"read", "/x/sub", EISDIR, "read /x/sub: is a directory"},
                    SystemCase{"readdir", "/x", ENOTDIR, "readdir /x: not a directory"},
                    SystemCase{"open", "/x", EACCES, "open /x: permission denied"},
                    SystemCase{"write", "/x", EFBIG, "write /x: file too large"},
                    SystemCase{"open", "/x", EROFS, "open /x: read-only file system"},
                    SystemCase{"open", "", ENOENT, "open : no such file or directory"}));

TEST(ErrorPlainTest, KeepsTextAndHasNoCode) {
  const types::Error error = types::Error::Plain("HOME is not set");
  EXPECT_EQ(error.text, "HOME is not set");
  EXPECT_EQ(error.code, 0);
}

}  // namespace
