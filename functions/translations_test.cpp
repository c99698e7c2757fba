#include "functions/translations.hpp"

#include <sys/stat.h>

#include <thread>

#include <gtest/gtest.h>

#include "functions/lines.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kSample = "export default {\n  title:'Hi',\n}\n";

struct InsertCase {
  const char* name;
  std::string before;
  std::string value;
  std::string key;
  std::string after;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class AddTranslationTest : public testing::TestWithParam<InsertCase> {};

TEST_P(AddTranslationTest, RewritesWithMemberAsSecondLine) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, GetParam().before);
  auto added = functions::AddTranslation(GetParam().value, file, GetParam().key);
  ASSERT_TRUE(added.has_value()) << added.error().text;
  EXPECT_EQ(ReadBytes(file), GetParam().after);
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

const std::string kLong(functions::kMaxLineBytes, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, AddTranslationTest,
    testing::Values(
        InsertCase{"plain", kSample, "Hallo", "greeting", "export default {\ngreeting:'Hallo',\n  title:'Hi',\n}\n"},
        InsertCase{"crlf_everywhere_becomes_lf", "export default {\r\n  title:'Hi',\r\n}\r\n", "Hallo", "greeting",
                   "export default {\ngreeting:'Hallo',\n  title:'Hi',\n}\n"},
        InsertCase{"last_line_gets_line_feed", "export default {\n  title:'Hi',\n}", "Hallo", "greeting",
                   "export default {\ngreeting:'Hallo',\n  title:'Hi',\n}\n"},
        InsertCase{"one_line_file", "export default {", "Hallo", "greeting", "export default {\ngreeting:'Hallo',\n"},
        InsertCase{"white_space_after_brace", "export default { \t\r\n}\n", "x", "k", "export default { \t\nk:'x',\n}\n"},
        InsertCase{"brace_alone", "{\n}\n", "x", "k", "{\nk:'x',\n}\n"},
        InsertCase{"existing_key_added_again", kSample, "Hey", "title",
                   "export default {\ntitle:'Hey',\n  title:'Hi',\n}\n"},
        InsertCase{"empty_value", kSample, "", "greeting", "export default {\ngreeting:'',\n  title:'Hi',\n}\n"},
        InsertCase{"apostrophe_escaped", kSample, "Don't save", "title2",
                   "export default {\ntitle2:'Don\\'t save',\n  title:'Hi',\n}\n"},
        InsertCase{"dotted_key_quoted", kSample, "Home", "home.title",
                   "export default {\n'home.title':'Home',\n  title:'Hi',\n}\n"},
        InsertCase{"longest_line_accepted", "export default {\n" + kLong + "\n}\n", "x", "k",
                   "export default {\nk:'x',\n" + kLong + "\n}\n"},
        InsertCase{"bytes_kept", "export default {\n  a:'\xFF\xC3\xA9',\n}\n", "\xE2\x82\xAC", "k",
                   "export default {\nk:'\xE2\x82\xAC',\n  a:'\xFF\xC3\xA9',\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  std::string before;
  std::string op;
  std::string description;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AddTranslationRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(AddTranslationRefusalTest, LeavesFileAsItWas) {
  TempDir dir;
  const std::string file = dir / "en_US.js";
  WriteBytes(file, GetParam().before);
  auto added = functions::AddTranslation("Hallo", file, "greeting");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error().text, GetParam().op + " " + file + ": " + GetParam().description);
  EXPECT_EQ(ReadBytes(file), GetParam().before);
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"en_US.js"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, AddTranslationRefusalTest,
    testing::Values(RefusalCase{"empty_file", "", "read", "file is empty"},
                    RefusalCase{"one_empty_line", "\n", "insert", "first line does not end with {"},
                    RefusalCase{"object_on_first_line", "export default {a:'b'}\n", "insert",
                                "first line does not end with {"},
                    RefusalCase{"comment_first", "// texts\nexport default {\n}\n", "insert",
                                "first line does not end with {"},
                    RefusalCase{"line_too_long", "export default {\n" + kLong + "x\n}\n", "read",
                                "line longer than 65535 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddTranslationPathTest, MissingFileIsNotCreated) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  auto added = functions::AddTranslation("x", file, "k");
  ASSERT_FALSE(added.has_value());
  EXPECT_EQ(added.error().text, "open " + file + ": no such file or directory");
  EXPECT_TRUE(testsupport::Names(dir.path()).empty());
}

TEST(AddTranslationPathTest, FolderIsRefusedAndNothingWritten) {
  TempDir dir;
  ::mkdir((dir / "sub").c_str(), 0755);
  auto added = functions::AddTranslation("x", dir / "sub", "k");
  ASSERT_FALSE(added.has_value());
  EXPECT_NE(added.error().text.find("is a directory"), std::string::npos) << added.error().text;
  EXPECT_TRUE(testsupport::Names(dir / "sub").empty());
}

TEST(AddTranslationPathTest, PipeIsRefusedWithoutWaitingAndStaysAPipe) {
  TempDir dir;
  const std::string pipe = dir / "de_DE.js";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  auto added = functions::AddTranslation("x", pipe, "k");
  ASSERT_FALSE(added.has_value());
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(AddTranslationFileTest, KeepsPermissionBits) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kSample);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(functions::AddTranslation("x", file, "k").has_value());
  EXPECT_EQ(testsupport::ModeOf(file), 0640u);
}

TEST(AddTranslationFileTest, KeepsOwnerWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kSample);
  ASSERT_EQ(::chown(file.c_str(), 1234, 2345), 0);
  ASSERT_TRUE(functions::AddTranslation("x", file, "k").has_value());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 2345u);
}

TEST(AddTranslationFileTest, SymbolicLinkStaysALinkAndItsFileChanges) {
  TempDir dir;
  ::mkdir((dir / "real").c_str(), 0755);
  ::mkdir((dir / "lang").c_str(), 0755);
  WriteBytes(dir / "real/de_DE.js", kSample);
  ASSERT_EQ(::symlink("../real/de_DE.js", (dir / "lang/de_DE.js").c_str()), 0);

  ASSERT_TRUE(functions::AddTranslation("Hallo", dir / "lang/de_DE.js", "greeting").has_value());

  struct stat st {};
  ASSERT_EQ(::lstat((dir / "lang/de_DE.js").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes(dir / "real/de_DE.js"), "export default {\ngreeting:'Hallo',\n  title:'Hi',\n}\n");
  EXPECT_EQ(testsupport::Names(dir / "real"), std::vector<std::string>{"de_DE.js"});
  EXPECT_EQ(testsupport::Names(dir / "lang"), std::vector<std::string>{"de_DE.js"});
}

TEST(AddTranslationNoLossTest, FailedWriteKeepsOldBytesAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kSample);
  // The new text is longer than the limit, so writing it fails part-way with EFBIG.
  const auto child = testsupport::InChild([&] {
    if (!testsupport::LimitFileSize(16)) return std::string("no limit");
    auto added = functions::AddTranslation("a long enough translation", file, "greeting");
    return added ? std::string("written") : added.error().text;
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "write " + file + ": file too large");
  EXPECT_EQ(ReadBytes(file), kSample);
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST(AddTranslationNoLossTest, FolderRefusingNewFilesKeepsOldBytes) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kSample);
  const auto child = testsupport::InChild([&] {
    if (!testsupport::MakeFolderReadOnly(dir.path())) return std::string("no read-only folder");
    auto added = functions::AddTranslation("x", file, "greeting");
    return added ? std::string("written") : added.error().text;
  });
  ASSERT_EQ(child.status, 0);
  if (child.report == "no read-only folder") GTEST_SKIP() << child.report;
  EXPECT_TRUE(child.report.starts_with("open " + file + ": ")) << child.report;
  EXPECT_EQ(ReadBytes(file), kSample);
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST(AddTranslationConcurrencyTest, ConcurrentWritersToOneFileLoseNoLine) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, "export default {\n}\n");
  constexpr int kPerThread = 40;
  auto writer = [&](char tag) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::string key = std::string(1, tag) + std::to_string(i);
      ASSERT_TRUE(functions::AddTranslation("v", file, key).has_value());
    }
  };
  // The second thread reaches the file through a link, which must share the first's lock.
  ASSERT_EQ(::symlink("de_DE.js", (dir / "link.js").c_str()), 0);
  std::thread first(writer, 'a');
  std::thread second([&] {
    for (int i = 0; i < kPerThread; ++i) {
      ASSERT_TRUE(functions::AddTranslation("v", dir / "link.js", "b" + std::to_string(i)).has_value());
    }
  });
  first.join();
  second.join();

  const std::string text = ReadBytes(file);
  for (char tag : {'a', 'b'}) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::string line = "\n" + std::string(1, tag) + std::to_string(i) + ":'v',\n";
      EXPECT_NE(text.find(line), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(text.starts_with("export default {\n"));
  EXPECT_TRUE(text.ends_with("\n}\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 2 * kPerThread);
}

}  // namespace
