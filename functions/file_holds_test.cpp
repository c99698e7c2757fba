#include "functions/file_holds.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/test_support.hpp"
#include "functions/unique_fd.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

struct HoldsCase {
  const char* what;
  std::string file;
  std::string bytes;
  bool holds;
};

// Larger than one piece of the comparison, so that a difference beyond the first is looked for.
std::string Large(char last) {
  std::string text(200 * 1024, 'a');
  text.back() = last;
  return text;
}

TEST(FileHoldsTest, TellsExactlyTheBytesFromAnythingElse) {
  const std::vector<HoldsCase> cases = {
      {"the same bytes", "export default {};\n", "export default {};\n", true},
      {"both empty", "", "", true},
      {"a byte changed at the start", "xport default {};\n", "export default {};\n", false},
      {"a byte changed at the end", "export default {};\r", "export default {};\n", false},
      {"a shorter file", "export default {}", "export default {};\n", false},
      {"a longer file", "export default {};\n\n", "export default {};\n", false},
      {"an empty file", "", "x", false},
      {"the same large bytes", Large('z'), Large('z'), true},
      {"a large file changed past its first piece", Large('y'), Large('z'), false},
  };
  TempDir dir;
  for (const HoldsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "file.js";
    WriteBytes(path, c.file);
    const functions::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    EXPECT_EQ(functions::FileHolds(fd.get(), c.bytes), c.holds);
    // The offset stays at the start, for a read of the whole file after.
    EXPECT_EQ(::lseek(fd.get(), 0, SEEK_CUR), 0);
  }
}

TEST(FileHoldsTest, AFileThatCannotBeReadHoldsNothing) {
  TempDir dir;
  WriteBytes(dir / "file.js", "x");
  const functions::UniqueFd fd(::open((dir / "file.js").c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(fd.valid());
  EXPECT_FALSE(functions::FileHolds(fd.get(), "x"));
}

}  // namespace
