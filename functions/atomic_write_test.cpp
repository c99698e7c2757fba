#include "functions/atomic_write.hpp"

#include <sys/stat.h>

#include <thread>

#include <gtest/gtest.h>

#include "functions/file_lock.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// The folder's canonical name, so that results compare whatever /tmp leads to.
std::string Real(const std::string& path) { return std::filesystem::canonical(path).string(); }

TEST(ResolveTargetTest, FollowsLinksToTheFileTheyLeadTo) {
  TempDir dir;
  ::mkdir((dir / "a").c_str(), 0755);
  ::mkdir((dir / "b").c_str(), 0755);
  WriteBytes(dir / "b/file.js", "x");
  ASSERT_EQ(::symlink("../b/file.js", (dir / "a/relative").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "a/relative").c_str(), (dir / "absolute").c_str()), 0);
  ASSERT_EQ(::symlink("b", (dir / "folder-link").c_str()), 0);
  const std::string expected = Real(dir.path()) + "/b/file.js";
  for (const std::string& path : {dir / "b/file.js", dir / "a/relative", dir / "absolute",
                                  dir / "folder-link/file.js", dir / "a/../b//file.js"}) {
    auto resolved = functions::ResolveTarget(path);
    ASSERT_TRUE(resolved.has_value()) << path << ": " << resolved.error().text;
    EXPECT_EQ(*resolved, expected) << path;
  }
}

TEST(ResolveTargetTest, FileStillToBeCreated) {
  TempDir dir;
  ASSERT_EQ(::symlink("new.js", (dir / "dangling").c_str()), 0);
  EXPECT_EQ(functions::ResolveTarget(dir / "new.js").value(), Real(dir.path()) + "/new.js");
  EXPECT_EQ(functions::ResolveTarget(dir / "dangling").value(), Real(dir.path()) + "/new.js");
}

struct ResolveFailure {
  const char* name;
  std::string relative;
  std::string description;
};

void PrintTo(const ResolveFailure& c, std::ostream* os) { *os << c.name; }

class ResolveTargetFailureTest : public testing::TestWithParam<ResolveFailure> {};

TEST_P(ResolveTargetFailureTest, NamesThePathAsGiven) {
  TempDir dir;
  ::mkdir((dir / "folder").c_str(), 0755);
  WriteBytes(dir / "file", "x");
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  const std::string path = dir / GetParam().relative;
  auto resolved = functions::ResolveTarget(path);
  ASSERT_FALSE(resolved.has_value());
  EXPECT_EQ(resolved.error().text, "open " + path + ": " + GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTargetFailureTest,
    testing::Values(ResolveFailure{"missing_parent", "gone/x.js", "no such file or directory"},
                    ResolveFailure{"parent_is_file", "file/x.js", "not a directory"},
                    ResolveFailure{"folder", "folder", "is a directory"},
                    ResolveFailure{"link_loop", "loop", "too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFileTest, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  auto written = functions::WriteFileAtomically(dir / "pipe", "x", 0644);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().text, "open " + (dir / "pipe") + ": not a regular file");
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ReplaceFileTest, ReadOnlyFolderKeepsOldBytesAndLeavesNothing) {
  TempDir dir;
  WriteBytes(dir / "f", "old");
  const auto child = testsupport::InChild([&] {
    if (!testsupport::MakeFolderReadOnly(dir.path())) return std::string("no read-only folder");
    auto written = functions::WriteFileAtomically(dir / "f", "new", 0644);
    return written ? std::string("written") : written.error().text;
  });
  ASSERT_EQ(child.status, 0);
  if (child.report == "no read-only folder") GTEST_SKIP() << child.report;
  EXPECT_TRUE(child.report.starts_with("open " + (dir / "f") + ": ")) << child.report;
  EXPECT_EQ(ReadBytes(dir / "f"), "old");
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"f"});
}

TEST(ReplaceFileTest, NewFileInReadOnlyFolderIsNotCreated) {
  TempDir dir;
  const auto child = testsupport::InChild([&] {
    if (!testsupport::MakeFolderReadOnly(dir.path())) return std::string("no read-only folder");
    auto written = functions::WriteFileAtomically(dir / "f", "new", 0644);
    return written ? std::string("written") : written.error().text;
  });
  ASSERT_EQ(child.status, 0);
  if (child.report == "no read-only folder") GTEST_SKIP() << child.report;
  EXPECT_NE(child.report, "written");
  EXPECT_TRUE(testsupport::Names(dir.path()).empty());
}

TEST(ReplaceFileTest, KeepsSpecialBits) {
  TempDir dir;
  WriteBytes(dir / "f", "old");
  ASSERT_EQ(::chmod((dir / "f").c_str(), 02751), 0);
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "f", "new", 0644).has_value());
  EXPECT_EQ(testsupport::ModeOf(dir / "f"), 02751u);
  EXPECT_EQ(ReadBytes(dir / "f"), "new");
}

TEST(FileLockTest, OneFileOneHolderAtATime) {
  // A read-modify-write that loses updates unless the holders take turns.
  int counter = 0;
  auto bump = [&](const std::string& key) {
    for (int i = 0; i < 2000; ++i) {
      functions::FileLock lock(key);
      const int seen = counter;
      std::this_thread::yield();
      counter = seen + 1;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(bump, "/keldrane-test/same");
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 4 * 2000);
}

TEST(FileLockTest, DifferentFilesDoNotWaitForEachOther) {
  // Were every file behind one lock, the other thread would wait for ever on ours.
  functions::FileLock held("/keldrane-test/a");
  bool other_done = false;
  std::thread other([&] {
    functions::FileLock lock("/keldrane-test/b");
    other_done = true;
  });
  other.join();
  EXPECT_TRUE(other_done);
}

}  // namespace
