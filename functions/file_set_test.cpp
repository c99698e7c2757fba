#include "functions/file_set.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

#include "functions/test_support.hpp"

namespace {

using functions::FileChanges;
using functions::LockedSet;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Every name in the folder with its bytes (a pipe or a folder as a mark): a failed write must
// leave exactly this.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& name : testsupport::Names(folder)) {
    const std::string path = folder + "/" + name;
    out[name] = std::filesystem::is_regular_file(path) ? ReadBytes(path) : "(not a file)";
  }
  return out;
}

// Replaces the files with the contents, reporting "ok" or "<index>: <error text>".
std::string ReplaceAll(const std::vector<std::string>& paths, const std::vector<std::string>& contents) {
  auto set = LockedSet::Open(paths);
  if (!set) return std::to_string(set.error().index) + ": " + set.error().error.text;
  auto done = std::move(*set).Replace(contents);
  if (!done) return std::to_string(done.error().index) + ": " + done.error().error.text;
  return "ok";
}

class LockedSetTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& name : {"a.js", "b.js", "c.js"}) WriteBytes(dir_ / name, std::string("old ") + name + "\n");
  }
  std::vector<std::string> Paths() const { return {dir_ / "a.js", dir_ / "b.js", dir_ / "c.js"}; }

  TempDir dir_;
};

TEST_F(LockedSetTest, ReadsEveryFileAndReplacesThemAllAnsweringWhatChanged) {
  auto set = LockedSet::Open(Paths());
  ASSERT_TRUE(set) << set.error().error.text;
  ASSERT_EQ(set->size(), 3u);
  EXPECT_EQ(set->bytes(1), "old b.js\n");
  EXPECT_EQ(set->path(2), dir_ / "c.js");
  // The middle file keeps its bytes: it is no change, and stays out of the answer.
  auto done = std::move(*set).Replace({"new a\n", "old b.js\n", "new c\n"});
  ASSERT_TRUE(done) << done.error().error.text;
  ASSERT_EQ(done->size(), 2u);
  EXPECT_EQ((*done)[0].path, dir_ / "a.js");
  EXPECT_EQ((*done)[0].before, "old a.js\n");
  EXPECT_EQ((*done)[0].after, "new a\n");
  EXPECT_EQ((*done)[1].path, dir_ / "c.js");
  EXPECT_EQ(Snapshot(dir_.path()),
            (std::map<std::string, std::string>{{"a.js", "new a\n"}, {"b.js", "old b.js\n"}, {"c.js", "new c\n"}}));
}

// Each way the opening can fail names the first failing file in the caller's order, and no
// file changes.
// A set opened again for bytes read before takes those where a file still holds them, and
// reads a file that changed since: what it holds is what is in the file either way.
TEST_F(LockedSetTest, OpeningForBytesReadBeforeReadsWhatChangedSince) {
  auto first = LockedSet::Open(Paths());
  ASSERT_TRUE(first) << first.error().error.text;
  std::vector<functions::BytesSeen> seen;
  for (std::size_t i = 0; i < first->size(); ++i) seen.push_back(first->seen(i));
  std::vector<std::string> read = std::move(*first).Release();
  ASSERT_EQ(read, (std::vector<std::string>{"old a.js\n", "old b.js\n", "old c.js\n"}));
  // Released, the files take another writer's bytes: one of the same size, one longer.
  WriteBytes(dir_ / "b.js", "new b.js\n");
  WriteBytes(dir_ / "c.js", "old c.js, and more\n");
  auto again = LockedSet::Open(Paths(), read, seen);
  ASSERT_TRUE(again) << again.error().error.text;
  EXPECT_EQ(again->bytes(0), "old a.js\n");
  EXPECT_EQ(again->bytes(1), "new b.js\n");
  EXPECT_EQ(again->bytes(2), "old c.js, and more\n");
  EXPECT_EQ(again->seen(0), seen[0]);
  EXPECT_NE(again->seen(1), seen[1]);
  EXPECT_EQ(again->seen(2), functions::SeenOf("old c.js, and more\n"));
  // Given fewer expected contents than files, it opens nothing.
  EXPECT_FALSE(LockedSet::Open(Paths(), {"old a.js\n"}, {seen[0]}));
}

TEST_F(LockedSetTest, OpeningFailsForTheFirstFileThatCannotBeTaken) {
  ::mkdir((dir_ / "folder.js").c_str(), 0755);
  ::mkfifo((dir_ / "pipe.js").c_str(), 0644);
  ::symlink("a.js", (dir_ / "alias.js").c_str());
  ::link((dir_ / "b.js").c_str(), (dir_ / "hard.js").c_str());
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::string failure;
  };
  const Case cases[] = {
      {"missing", {dir_ / "a.js", dir_ / "none.js", dir_ / "c.js"},
       "1: open " + (dir_ / "none.js") + ": no such file or directory"},
      {"first of two failures", {dir_ / "a.js", dir_ / "pipe.js", dir_ / "none.js"},
       "1: open " + (dir_ / "pipe.js") + ": not a regular file"},
      {"folder", {dir_ / "folder.js", dir_ / "a.js"}, "0: open " + (dir_ / "folder.js") + ": is a directory"},
      {"nul in path", {dir_ / "a.js", dir_ / "b.js" + std::string(1, '\0') + "x"}, "1: the path holds a NUL character"},
      {"same name twice", {dir_ / "a.js", dir_ / "c.js", dir_ / "a.js"},
       "2: " + (dir_ / "a.js") + " is the same file as " + (dir_ / "a.js")},
      {"symbolic link to another", {dir_ / "a.js", dir_ / "alias.js"},
       "1: " + (dir_ / "alias.js") + " is the same file as " + (dir_ / "a.js")},
      {"hard link to another", {dir_ / "hard.js", dir_ / "b.js"},
       "1: " + (dir_ / "b.js") + " is the same file as " + (dir_ / "hard.js")},
  };
  const auto before = Snapshot(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> contents(c.paths.size(), "new\n");
    EXPECT_EQ(ReplaceAll(c.paths, contents), c.failure);
    EXPECT_EQ(Snapshot(dir_.path()), before);
  }
}

TEST_F(LockedSetTest, FailureWhileStagingLeavesEveryFileAndNoTrace) {
  // The second file's new content outgrows the limit: its staging fails with EFBIG after the
  // first file's new content is staged already.
  const auto before = Snapshot(dir_.path());
  const auto child = testsupport::InChild([&] {
    if (!testsupport::LimitFileSize(64)) return std::string("no limit");
    return ReplaceAll(Paths(), {"new a\n", std::string(100, 'b'), "new c\n"});
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "1: write " + (dir_ / "b.js") + ": file too large");
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

TEST_F(LockedSetTest, ReadOnlyFileInReadOnlyFolderFailsBeforeAnyFileChanges) {
  TempDir locked;
  WriteBytes(locked / "b.js", "old b\n");
  const std::vector<std::string> paths = {dir_ / "a.js", locked / "b.js", dir_ / "c.js"};
  const auto before = Snapshot(dir_.path());
  const auto child = testsupport::InChild([&] {
    ::chmod((locked / "b.js").c_str(), 0444);
    if (!testsupport::MakeFolderReadOnly(locked.path())) return std::string("no read-only folder");
    return ReplaceAll(paths, {"new a\n", "new b\n", "new c\n"});
  });
  ASSERT_EQ(child.status, 0);
  if (child.report == "no read-only folder") GTEST_SKIP() << child.report;
  EXPECT_TRUE(child.report.starts_with("1: open " + (locked / "b.js") + ": ")) << child.report;
  EXPECT_EQ(Snapshot(dir_.path()), before);
  EXPECT_EQ(ReadBytes(locked / "b.js"), "old b\n");
}

TEST_F(LockedSetTest, FailureToJournalARewriteInPlaceLeavesEveryFileAsItWas) {
  // b.js has a second name, so it would be rewritten in place; its long new content fails
  // with EFBIG where the write's journal keeps it, before a.js or any other file changes.
  ASSERT_EQ(::link((dir_ / "b.js").c_str(), (dir_ / "b-link.js").c_str()), 0);
  const auto before = Snapshot(dir_.path());
  const auto child = testsupport::InChild([&] {
    if (!testsupport::LimitFileSize(64)) return std::string("no limit");
    return ReplaceAll(Paths(), {"new a\n", std::string(100, 'b'), "new c\n"});
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "1: journal " + (dir_ / "b.js") + ": file too large");
  EXPECT_EQ(Snapshot(dir_.path()), before);
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "b.js").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
}

TEST_F(LockedSetTest, RestoreGivesBackOldBytesOnlyWhenNoFileChangedSince) {
  auto set = LockedSet::Open(Paths());
  ASSERT_TRUE(set);
  auto done = std::move(*set).Replace({"new a\n", "new b\n", "new c\n"});
  ASSERT_TRUE(done);
  const auto written = Snapshot(dir_.path());

  // Someone else wrote to c.js meanwhile: nothing is restored, and c.js is named.
  WriteBytes(dir_ / "c.js", "theirs\n");
  auto refused = functions::RestoreChanges(*done);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().index, 2u);
  EXPECT_EQ(refused.error().error.text, (dir_ / "c.js") + " has changed since");
  EXPECT_EQ(ReadBytes(dir_ / "a.js"), "new a\n");
  EXPECT_EQ(ReadBytes(dir_ / "c.js"), "theirs\n");

  WriteBytes(dir_ / "c.js", "new c\n");
  auto restored = functions::RestoreChanges(*done);
  ASSERT_TRUE(restored) << restored.error().error.text;
  EXPECT_EQ(Snapshot(dir_.path()), (std::map<std::string, std::string>{
                                       {"a.js", "old a.js\n"}, {"b.js", "old b.js\n"}, {"c.js", "old c.js\n"}}));
  ASSERT_EQ(restored->size(), 3u);
  EXPECT_EQ((*restored)[0].before, "new a\n");
  EXPECT_EQ((*restored)[0].after, "old a.js\n");

  // A file gone since cannot be given back: the others stay as they are.
  ASSERT_TRUE(functions::RestoreChanges(*restored));
  ::unlink((dir_ / "b.js").c_str());
  auto gone = functions::RestoreChanges(*done);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().index, 1u);
}

TEST_F(LockedSetTest, RevertPutsBackWhatStillHoldsTheWrittenBytesAndNamesTheRest) {
  const FileChanges changes = {
      {dir_ / "a.js", "before a\n", "old a.js\n"},
      {dir_ / "b.js", "before b\n", "what we wrote\n"},  // b.js holds other bytes
      {dir_ / "none.js", "x", "y"},
  };
  const auto kept = functions::RevertChanges(changes);
  EXPECT_EQ(ReadBytes(dir_ / "a.js"), "before a\n");
  EXPECT_EQ(ReadBytes(dir_ / "b.js"), "old b.js\n");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], (dir_ / "b.js") + " has changed since");
  EXPECT_EQ(kept[1], "open " + (dir_ / "none.js") + ": no such file or directory");
}

}  // namespace

// Read-only to its owner: refused as opening it for writing would refuse it, though the folder
// would let a rename replace it, and whoever runs the program.
TEST_F(LockedSetTest, FileItsOwnerMadeReadOnlyIsRefusedBeforeAnyFileChanges) {
  const std::vector<std::string> paths = {dir_ / "a.js", dir_ / "b.js"};
  WriteBytes(dir_ / "a.js", "old a\n");
  WriteBytes(dir_ / "b.js", "old b\n");
  ASSERT_EQ(::chmod((dir_ / "b.js").c_str(), 0444), 0);
  const auto before = Snapshot(dir_.path());
  EXPECT_EQ(ReplaceAll(paths, {"new a\n", "new b\n"}), "1: open " + (dir_ / "b.js") + ": permission denied");
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

namespace {

// New content that writers which died left beside the set's files goes with the set's write, one
// look at the folder for them all; another file's stays, as does what only looks like ours.
TEST_F(LockedSetTest, LeftoversOfDeadWritersBesideItsFilesGoWithTheWrite) {
  for (const auto* name : {".a.js.tmp-0123456789abcdef", ".c.js.tmp-fedcba9876543210", ".d.js.tmp-0123456789abcdef",
                           ".a.js.tmp-0123"}) {
    WriteBytes(dir_ / name, "half");
  }
  ASSERT_EQ(ReplaceAll(Paths(), {"new a\n", "old b.js\n", "new c\n"}), "ok");
  EXPECT_EQ(Snapshot(dir_.path()), (std::map<std::string, std::string>{{".a.js.tmp-0123", "half"},
                                                                       {".d.js.tmp-0123456789abcdef", "half"},
                                                                       {"a.js", "new a\n"},
                                                                       {"b.js", "old b.js\n"},
                                                                       {"c.js", "new c\n"}}));
}

}  // namespace
