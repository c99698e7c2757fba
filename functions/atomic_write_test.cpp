/*
 * Exercises path resolution and whole-file writes against real files in temporary folders. The
 * resolution tests build links and compare the canonical path or the exact error text. The write
 * tests then check the bytes, mode, attributes, inode and the folder's list of names, which shows
 * whether a new file or a rewrite in place was used and whether anything was left behind. Cases
 * that need fewer rights or a size limit run in a child process, which reports back a string, and
 * tests skip where the system or the user cannot provide the setup.
 */
#include "functions/atomic_write.hpp"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstring>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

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
  // The target counts from folder a, where the link lies, not from the working directory.
  ASSERT_EQ(::symlink("../b/file.js", (dir / "a/relative").c_str()), 0);
  // Two hops: an absolute target first, then the relative link above.
  ASSERT_EQ(::symlink((dir / "a/relative").c_str(), (dir / "absolute").c_str()), 0);
  // A link in the folder part is not followed by the loop in ResolveTarget, which looks at the
  // last name; realpath resolves it.
  ASSERT_EQ(::symlink("b", (dir / "folder-link").c_str()), 0);
  const std::string expected = Real(dir.path()) + "/b/file.js";
  // The last spelling has no link at all and checks that ".." and the doubled slash vanish from
  // the result.
  for (const std::string& path : {dir / "b/file.js", dir / "a/relative", dir / "absolute",
                                  dir / "folder-link/file.js", dir / "a/../b//file.js"}) {
    auto resolved = functions::ResolveTarget(path);
    ASSERT_TRUE(resolved.has_value()) << path << ": " << resolved.error().text;
    EXPECT_EQ(*resolved, expected) << path;
  }
}

TEST(ResolveTargetTest, FileStillToBeCreated) {
  TempDir dir;
  // Dangling on purpose: the link is followed to new.js, where lstat finds nothing, and that name
  // is the answer.
  ASSERT_EQ(::symlink("new.js", (dir / "dangling").c_str()), 0);
  EXPECT_EQ(functions::ResolveTarget(dir / "new.js").value(), Real(dir.path()) + "/new.js");
  EXPECT_EQ(functions::ResolveTarget(dir / "dangling").value(), Real(dir.path()) + "/new.js");
}

struct ResolveFailure {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string relative;
  // The system's wording that should end the error, after "open", the path as given and a colon.
  std::string description;
};

// googletest finds this by argument-dependent lookup and prints the short name in place of the
// struct's raw bytes.
void PrintTo(const ResolveFailure& c, std::ostream* os) { *os << c.name; }

class ResolveTargetFailureTest : public testing::TestWithParam<ResolveFailure> {};

TEST_P(ResolveTargetFailureTest, NamesThePathAsGiven) {
  TempDir dir;
  ::mkdir((dir / "folder").c_str(), 0755);
  WriteBytes(dir / "file", "x");
  // A link to itself, so each hop leads back to the same name until the limit on links is passed.
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  const std::string path = dir / GetParam().relative;
  auto resolved = functions::ResolveTarget(path);
  ASSERT_FALSE(resolved.has_value());
  EXPECT_EQ(resolved.error().text, "open " + path + ": " + GetParam().description);
}

// The rows fail at different points of ResolveTarget: missing_parent gets past lstat as a file to
// be created and fails in realpath, parent_is_file fails in lstat with ENOTDIR, folder meets the
// directory check, and link_loop runs out of hops.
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
  // lstat confirms that the pipe itself is still there, not a regular file renamed over it.
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ReplaceFileTest, ReadOnlyFolderKeepsOldBytesAndLeavesNothing) {
  TempDir dir;
  WriteBytes(dir / "f", "old");
  // The restriction is set up inside the child, and the outcome comes back as text for the parent
  // to judge; one agreed string stands for a setup that was not possible.
  const auto child = testsupport::InChild([&] {
    if (!testsupport::MakeFolderReadOnly(dir.path())) return std::string("no read-only folder");
    auto written = functions::WriteFileAtomically(dir / "f", "new", 0644);
    return written ? std::string("written") : written.error().text;
  });
  ASSERT_EQ(child.status, 0);
  if (child.report == "no read-only folder") GTEST_SKIP() << child.report;
  EXPECT_TRUE(child.report.starts_with("open " + (dir / "f") + ": ")) << child.report;
  EXPECT_EQ(ReadBytes(dir / "f"), "old");
  // The list of names would show a temporary file or a copy of the old bytes left behind.
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"f"});
}

TEST(ReplaceFileTest, NewFileInReadOnlyFolderIsNotCreated) {
  TempDir dir;
  const auto child = testsupport::InChild([&] {
    if (!testsupport::MakeFolderReadOnly(dir.path())) return std::string("no read-only folder");
    // No file exists, so this takes the creating route, which has no rewrite in place to fall back
    // on.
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
  // Set-group-id plus 0751. The new file starts as 0600, so the bits survive only if they are
  // copied; the 0644 passed below is for files that do not exist yet and must not show up.
  ASSERT_EQ(::chmod((dir / "f").c_str(), 02751), 0);
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "f", "new", 0644).has_value());
  EXPECT_EQ(testsupport::ModeOf(dir / "f"), 02751u);
  EXPECT_EQ(ReadBytes(dir / "f"), "new");
}

// The value of one extended attribute, or nothing when the file lacks it.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
  // A value above 4096 bytes also reads as nothing, as getxattr then fails with ERANGE.
  std::string value(4096, '\0');
  const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

// An access control list as the kernel keeps it in "system.posix_acl_access": a version,
// then (tag, permissions, id) entries in tag order.
std::string AclBytes(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries) {
  std::string bytes;
  // Writes the lowest byte first whatever the machine's byte order: 1234 in four bytes becomes d2
  // 04 00 00.
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  // The version takes four bytes and each entry eight, so the five entries of kAcl make 4 + 5 * 8
  // = 44 bytes.
  put(2, 4);
  for (const auto& [tag, perm, id] : entries) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  }
  return bytes;
}

// Fills the id field of entries that name no particular user or group.
constexpr std::uint32_t kNoId = 0xffffffff;
// Owner rw, user 1234 r, owning group r, mask r, others r.
const std::string kAcl = AclBytes({{0x01, 6, kNoId}, {0x02, 4, 1234}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 4, kNoId}});

// Equal inodes before and after a write mean that the same file was rewritten; a rename would
// bring in another.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return st.st_ino;
}

TEST(ReplaceFileTest, KeepsExtendedAttributesAndAccessControlList) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, "old");
  if (::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the file system under " << dir.path() << " keeps no user attributes: " << std::strerror(errno);
  }
  if (::setxattr(file.c_str(), "system.posix_acl_access", kAcl.data(), kAcl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system under " << dir.path() << " keeps no access control lists: " << std::strerror(errno);
  }
  // Both values are read after the list is set, because setting it can change the mode's group
  // bits.
  const auto acl_before = Attribute(file, "system.posix_acl_access");
  const mode_t mode_before = testsupport::ModeOf(file);

  ASSERT_TRUE(functions::WriteFileAtomically(file, "new", 0644).has_value());
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(Attribute(file, "user.note"), std::optional<std::string>("kept"));
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), acl_before);
  EXPECT_EQ(testsupport::ModeOf(file), mode_before);
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST(ReplaceFileTest, DropsAnAccessControlListTheOldFileLacked) {
  // New files in this folder inherit its default list; the file being replaced has none.
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  // Written before the folder gets its default list, so the file inherits nothing; the new file
  // made during the write does inherit it, and the copying of attributes has to take it away.
  WriteBytes(file, "old");
  if (::setxattr(dir.path().c_str(), "system.posix_acl_default", kAcl.data(), kAcl.size(), 0) != 0) {
    GTEST_SKIP() << "the file system under " << dir.path() << " keeps no access control lists: " << std::strerror(errno);
  }
  ASSERT_FALSE(Attribute(file, "system.posix_acl_access").has_value());
  ASSERT_TRUE(functions::WriteFileAtomically(file, "new", 0644).has_value());
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_FALSE(Attribute(file, "system.posix_acl_access").has_value());
}

TEST(ReplaceFileTest, HardLinkedFileIsRewrittenInPlace) {
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "old");
  // The second name raises the link count to 2, which sends StageContent to the rewrite in place.
  ASSERT_EQ(::link((dir / "de_DE.js").c_str(), (dir / "de.js").c_str()), 0);
  const ino_t inode = InodeOf(dir / "de_DE.js");
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "de_DE.js", "new and longer", 0644).has_value());
  // Goes through the other name and is shorter, 5 bytes after 14, so a rewrite that did not cut
  // the file would leave old bytes at the end.
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "de.js", "short", 0644).has_value());
  EXPECT_EQ(InodeOf(dir / "de_DE.js"), inode);
  EXPECT_EQ(InodeOf(dir / "de.js"), inode);
  EXPECT_EQ(ReadBytes(dir / "de_DE.js"), "short");
  EXPECT_EQ(testsupport::Names(dir.path()), (std::vector<std::string>{"de.js", "de_DE.js"}));
}

TEST(ReplaceFileTest, FailedInPlaceWriteRestoresOldBytes) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, "old bytes");
  // The second link forces the rewrite in place, the route under test.
  ASSERT_EQ(::link(file.c_str(), (dir / "de.js").c_str()), 0);
  // The copy of the old bytes fits under the limit; the new bytes do not.
  const auto child = testsupport::InChild([&] {
    // The old content has 9 bytes and fits in 16; the new one has 32, so the write fails partway
    // and the old bytes must come back.
    if (!testsupport::LimitFileSize(16)) return std::string("no limit");
    auto written = functions::WriteFileAtomically(file, "new bytes, longer than the limit", 0644);
    return written ? std::string("written") : written.error().text;
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "write " + file + ": file too large");
  EXPECT_EQ(ReadBytes(file), "old bytes");
  EXPECT_EQ(InodeOf(file), InodeOf(dir / "de.js"));
  EXPECT_EQ(testsupport::Names(dir.path()), (std::vector<std::string>{"de.js", "de_DE.js"}));
}

// A file that the team shares: owned by root and its group, writable by all, in a folder
// where anyone may make files.
struct SharedFile {
  TempDir dir;
  TempDir spare;  // the temporary folder of the unprivileged writer
  // Built from dir, so it must stay declared after it: members are initialized in the order of
  // declaration.
  std::string file = dir / "de_DE.js";
  SharedFile() {
    // The modes are then set by chmod because the creation mask could strip bits from a mode given
    // at creation.
    WriteBytes(file, "old");
    ::chmod(file.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(spare.path().c_str(), 0777);
  }
  // Writes `bytes` as an unprivileged user with `folder_mode` on the folder.
  std::string WriteAsAnotherUser(mode_t folder_mode, const std::string& bytes) {
    ::chmod(dir.path().c_str(), folder_mode);
    // Run in a child so that the dropped privileges and the changed TMPDIR do not carry over to
    // the test process.
    const auto child = testsupport::InChild([&] {
      if (!testsupport::DropPrivileges()) return std::string("cannot drop privileges");
      ::setenv("TMPDIR", spare.path().c_str(), 1);
      auto written = functions::WriteFileAtomically(file, bytes, 0644);
      return written ? std::string("written") : written.error().text;
    });
    ::chmod(dir.path().c_str(), 0777);
    return child.report;
  }
};

TEST(ReplaceFileTest, OwnerThatCannotBeGivenBackKeepsTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file owned by another user";
  SharedFile shared;
  // The open folder lets the writer make a new file, but an unprivileged user may not give it to
  // root; fchown is refused, and the content goes in by a rewrite in place that leaves the owner
  // as it was.
  ASSERT_EQ(shared.WriteAsAnotherUser(0777, "new"), "written");
  struct stat st {};
  ASSERT_EQ(::stat(shared.file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadBytes(shared.file), "new");
  EXPECT_EQ(testsupport::Names(shared.dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST(ReplaceFileTest, FolderThatMayNotBeWrittenKeepsTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a folder owned by another user";
  SharedFile shared;
  // With 0755 on root's folder the new file cannot even be created, so the refusal comes earlier,
  // from NewFile::Create, and leads to the same rewrite.
  ASSERT_EQ(shared.WriteAsAnotherUser(0755, "new"), "written");
  EXPECT_EQ(ReadBytes(shared.file), "new");
  EXPECT_EQ(testsupport::Names(shared.dir.path()), std::vector<std::string>{"de_DE.js"});
  // The copy of the old bytes went to the temporary folder, and is gone again.
  EXPECT_TRUE(testsupport::Names(shared.spare.path()).empty());
}

TEST(ReplaceFileTest, LeftoverOfADeadWriterGoesWithTheNextWrite) {
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "old");
  // Of the three hidden files only this one has both the base name being written and the temporary
  // pattern, so it alone may go. The next has another base, whose writer may still be alive, and
  // the last is no temporary name.
  WriteBytes(dir / ".de_DE.js.tmp-0123456789abcdef", "half");
  WriteBytes(dir / ".fr_FR.js.tmp-0123456789abcdef", "another file's");
  WriteBytes(dir / ".de_DE.js.keep-0123456789abcdef", "a copy kept for the user");
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "de_DE.js", "new", 0644).has_value());
  EXPECT_EQ(testsupport::Names(dir.path()), (std::vector<std::string>{".de_DE.js.keep-0123456789abcdef",
                                                                       ".fr_FR.js.tmp-0123456789abcdef", "de_DE.js"}));
}

TEST(ReplaceFileTest, NewFileAppearsWholeUnderItsName) {
  TempDir dir;
  ASSERT_TRUE(functions::WriteFileAtomically(dir / "new.json", "{}", 0640).has_value());
  EXPECT_EQ(ReadBytes(dir / "new.json"), "{}");
  // A created file does obey the creation mask: with a mask of 077, 0640 becomes 0600.
  EXPECT_EQ(testsupport::ModeOf(dir / "new.json"), 0640u & ~testsupport::CurrentUmask());
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"new.json"});
}

}  // namespace
