#include "functions/add_translation.hpp"

#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "functions/folder.hpp"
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

TEST(AddTranslationNoLossTest, NeitherFolderNorFileWritableKeepsOldBytes) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kSample);
  const auto child = testsupport::InChild([&] {
    ::chmod(file.c_str(), 0444);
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

// Whether `text` is a whole language file as the writers below leave it: the opening line,
// members k<round>_<i>:'v', each key once, and the closing brace.
bool IsWholeFile(const std::string& text) {
  static const std::regex member(R"(k\d+_\d+:'v',)");
  std::vector<std::string> lines;
  if (!functions::SplitLines(text, lines) || !text.ends_with("\n") || lines.size() < 2) return false;
  if (lines.front() != "export default {" || lines.back() != "}") return false;
  std::set<std::string> keys;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (!std::regex_match(lines[i], member) || !keys.insert(lines[i]).second) return false;
  }
  return true;
}

TEST(AddTranslationNoLossTest, KilledWriterLeavesEveryFileOldOrNewAndNoTemporaryName) {
  TempDir dir;
  const std::vector<std::string> names = {"de_DE.js", "en_US.js", "fr_FR.js"};
  for (const auto& name : names) WriteBytes(dir / name, "export default {\n}\n");
  std::mt19937 random(20261215);  // varies where the kill lands, the same way every run
  for (int round = 0; round < 25; ++round) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(progress[0]);
      for (int i = 0;; ++i) {
        for (const auto& name : names) {
          static_cast<void>(functions::AddTranslation("v", dir / name, "k" + std::to_string(round) + "_" + std::to_string(i)));
        }
        if (::write(progress[1], "+", 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    char done;
    for (int rounds = 0; rounds < 2; ++rounds) ASSERT_EQ(::read(progress[0], &done, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(progress[0]);

    for (const auto& name : names) EXPECT_TRUE(IsWholeFile(ReadBytes(dir / name))) << name << " after kill " << round;
    auto listed = functions::OpenFolder(dir.path());
    ASSERT_TRUE(listed.has_value()) << listed.error().text;
    std::vector<std::string> listed_names;
    for (const auto& lang : *listed) listed_names.push_back(lang.FileName);
    EXPECT_EQ(listed_names, names) << "after kill " << round;
  }
  // Whatever a kill left beside a file goes with the next write to it.
  for (const auto& name : names) ASSERT_TRUE(functions::AddTranslation("v", dir / name, "k99_0").has_value());
  EXPECT_EQ(testsupport::Names(dir.path()), names);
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

namespace {

// Adds `count` keys "<tag><i>" to `path` from `threads` threads at once; false if any failed.
bool AddKeys(const std::string& path, const std::string& tag, int count, int threads) {
  std::atomic<bool> all_added = true;
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      for (int i = t; i < count; i += threads) {
        if (!functions::AddTranslation("v", path, tag + std::to_string(i))) all_added = false;
      }
    });
  }
  for (auto& thread : running) thread.join();
  return all_added;
}

std::size_t CountKeys(const std::string& text, const std::string& tag, int count) {
  std::size_t found = 0;
  for (int i = 0; i < count; ++i) found += text.find("\n" + tag + std::to_string(i) + ":'v',\n") != std::string::npos;
  return found;
}

TEST(AddTranslationConcurrencyTest, TwoProcessesAddingFiftyKeysEachKeepAHundredLines) {
  TempDir dir;
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, "export default {\n}\n");
  std::vector<pid_t> writers;
  for (const char* tag : {"a", "b"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(AddKeys(file, tag, 50, 5) ? 0 : 1);
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = ReadBytes(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 100);
  EXPECT_EQ(CountKeys(text, "a", 50), 50u);
  EXPECT_EQ(CountKeys(text, "b", 50), 50u);
}

TEST(AddTranslationConcurrencyTest, WritersThroughTwoHardLinksLoseNothingAndKeepTheLink) {
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "export default {\n}\n");
  ASSERT_EQ(::link((dir / "de_DE.js").c_str(), (dir / "de.js").c_str()), 0);
  bool first_added = false;
  bool second_added = false;
  std::thread first([&] { first_added = AddKeys(dir / "de_DE.js", "a", 50, 2); });
  std::thread second([&] { second_added = AddKeys(dir / "de.js", "b", 50, 2); });
  first.join();
  second.join();
  EXPECT_TRUE(first_added && second_added);
  const std::string text = ReadBytes(dir / "de_DE.js");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 100);
  EXPECT_EQ(CountKeys(text, "a", 50) + CountKeys(text, "b", 50), 100u);
  struct stat one {}, other {};
  ASSERT_EQ(::stat((dir / "de_DE.js").c_str(), &one), 0);
  ASSERT_EQ(::stat((dir / "de.js").c_str(), &other), 0);
  EXPECT_EQ(one.st_ino, other.st_ino);
  EXPECT_EQ(one.st_nlink, 2u);
  EXPECT_EQ(testsupport::Names(dir.path()), (std::vector<std::string>{"de.js", "de_DE.js"}));
}

}  // namespace
