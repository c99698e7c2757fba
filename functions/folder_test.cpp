#include "functions/folder.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

std::vector<std::string> FileNames(const std::vector<types::Lang>& langs) {
  std::vector<std::string> names;
  for (const auto& lang : langs) names.push_back(lang.FileName);
  return names;
}

// Loads `path` expecting failure; checks the error text and the dated line on stderr.
void ExpectLoadFails(const std::string& path, const std::string& text) {
  testing::internal::CaptureStderr();
  auto loaded = functions::OpenFolder(path);
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error().text, text);
  const std::regex line(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
  ASSERT_GE(logged.size(), 20u);
  EXPECT_TRUE(std::regex_match(logged.substr(0, 20), line)) << logged;
  EXPECT_EQ(logged.substr(20), text + "\n");
}

TEST(OpenFolderTest, EmptyFolderGivesEmptyList) {
  TempDir dir;
  auto loaded = functions::OpenFolder(dir.path());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_TRUE(loaded->empty());
  EXPECT_EQ(types::ToJsonText(*loaded), "null");
}

TEST(OpenFolderTest, EveryEntrySortedByteByByte) {
  TempDir dir;
  for (const char* name : {"en_US.js", "de_DE.js", "_x.js", "En_US.js", ".DS_Store", "notes.txt"}) {
    WriteBytes(dir / name, name);
  }
  auto loaded = functions::OpenFolder(dir.path());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_EQ(FileNames(*loaded),
            (std::vector<std::string>{".DS_Store", "En_US.js", "_x.js", "de_DE.js", "en_US.js", "notes.txt"}));
  for (const auto& lang : *loaded) EXPECT_EQ(lang.FileContent, lang.FileName);
}

TEST(OpenFolderTest, TrailingSlashLoadsTheSame) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\n}\n");
  auto plain = functions::OpenFolder(dir.path());
  auto slashed = functions::OpenFolder(dir.path() + "/");
  ASSERT_TRUE(plain.has_value() && slashed.has_value());
  ASSERT_EQ(slashed->size(), 1u);
  EXPECT_EQ(slashed->front().FileName, plain->front().FileName);
  EXPECT_EQ(slashed->front().FileContent, plain->front().FileContent);
}

struct ContentCase {
  const char* name;
  std::string bytes;
  std::string content;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class ReadFileTest : public testing::TestWithParam<ContentCase> {};

TEST_P(ReadFileTest, RemovesFirstExportDefaultOnly) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", GetParam().bytes);
  auto text = functions::ReadFile(dir / "en_US.js");
  ASSERT_TRUE(text.has_value()) << text.error().text;
  EXPECT_EQ(*text, GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ReadFileTest,
    testing::Values(ContentCase{"module", "export default {\n  a:'b',\n}\n", " {\n  a:'b',\n}\n"},
                    ContentCase{"crlf_kept", "export default {\r\n  a:'b',\r\n}\r\n", " {\r\n  a:'b',\r\n}\r\n"},
                    ContentCase{"twice", "export default export default x", " export default x"},
                    ContentCase{"middle", "a export default b", "a  b"},
                    ContentCase{"capital_kept", "Export default {}", "Export default {}"},
                    ContentCase{"without", "{ a: 1 }", "{ a: 1 }"},
                    ContentCase{"empty", "", ""},
                    ContentCase{"bytes_kept", "\xEF\xBB\xBF" "export default \xFF\x01", "\xEF\xBB\xBF \xFF\x01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenFolderTest, OddEntriesNeverHang) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "device").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  const std::string sock_path = dir / "socket";
  ASSERT_LT(sock_path.size(), sizeof address.sun_path);
  std::copy(sock_path.begin(), sock_path.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  WriteBytes(dir / "en_US.js", "export default {}");

  auto loaded = functions::OpenFolder(dir.path());
  ::close(sock);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_EQ(FileNames(*loaded), (std::vector<std::string>{"device", "en_US.js", "pipe", "socket"}));
  EXPECT_EQ((*loaded)[0].FileContent, "");
  EXPECT_EQ((*loaded)[1].FileContent, " {}");
  EXPECT_EQ((*loaded)[2].FileContent, "");
  EXPECT_EQ((*loaded)[3].FileContent, "");
}

TEST(OpenFolderTest, LinkToFileReadsTheFile) {
  TempDir dir;
  ::mkdir((dir / "lang").c_str(), 0755);
  WriteBytes(dir / "real.js", "export default {x}");
  ASSERT_EQ(::symlink("../real.js", (dir / "lang/en_US.js").c_str()), 0);
  auto loaded = functions::OpenFolder(dir / "lang");
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ(loaded->front().FileContent, " {x}");
}

TEST(OpenFolderFailureTest, MissingFolder) {
  TempDir dir;
  ExpectLoadFails(dir / "lang", "open " + (dir / "lang") + ": no such file or directory");
}

TEST(OpenFolderFailureTest, EmptyPath) { ExpectLoadFails("", "open : no such file or directory"); }

TEST(OpenFolderFailureTest, TildeIsNotExpanded) {
  ExpectLoadFails("~/keldrane-no-such-folder", "open ~/keldrane-no-such-folder: no such file or directory");
}

TEST(OpenFolderFailureTest, FileIsNotAFolder) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "x");
  ExpectLoadFails(dir / "en_US.js", "readdir " + (dir / "en_US.js") + ": not a directory");
}

TEST(OpenFolderFailureTest, PipeIsNotAFolderAndDoesNotHang) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  ExpectLoadFails(dir / "pipe", "readdir " + (dir / "pipe") + ": not a directory");
}

TEST(OpenFolderFailureTest, SubfolderFailsTheWholeLoad) {
  TempDir dir;
  WriteBytes(dir / "a.js", "x");
  ::mkdir((dir / "sub").c_str(), 0755);
  WriteBytes(dir / "sub/inner", "x");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "sub").c_str(), &st), 0);
  if (st.st_size == 0) GTEST_SKIP() << "this file system reports folders as empty, so none is read";
  ExpectLoadFails(dir.path(), "read " + (dir / "sub") + ": is a directory");
}

TEST(OpenFolderFailureTest, LinkLeadingNowhere) {
  TempDir dir;
  ASSERT_EQ(::symlink("missing.js", (dir / "en_US.js").c_str()), 0);
  ExpectLoadFails(dir.path(), "open " + (dir / "en_US.js") + ": no such file or directory");
}

TEST(OpenFolderFailureTest, FileAboveTheLimitIsNotReadAndNamed) {
  // Sparse: it takes no room on disk, but reading it whole would take a gigabyte of memory.
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\n}\n");
  const int fd = ::open((dir / "big.js").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
  ::close(fd);
  ExpectLoadFails(dir.path(), "read " + (dir / "big.js") + ": file is larger than 64 MB (1073741824 bytes)");
}

TEST(OpenFolderTest, FileAtTheLimitIsRead) {
  TempDir dir;
  const int fd = ::open((dir / "en_US.js").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{64} << 20), 0);
  ::close(fd);
  auto loaded = functions::OpenFolder(dir.path());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_EQ(loaded->front().FileContent.size(), std::size_t{64} << 20);
}

TEST(OpenFolderTest, FileWithoutAReportedSizeIsReadToItsEnd) {
  // Files of /proc report a size of 0 and hold text all the same, as some network file
  // systems hand over less than asked for: the read goes on until the end.
  TempDir dir;
  ASSERT_EQ(::symlink("/proc/self/status", (dir / "status.js").c_str()), 0);
  auto loaded = functions::OpenFolder(dir.path());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_NE(loaded->front().FileContent.find("Name:"), std::string::npos);
}

TEST(OpenFolderTest, OurOwnTemporaryFilesAreNotLanguageFiles) {
  TempDir dir;
  for (const char* name : {"en_US.js", ".en_US.js.tmp-0123456789abcdef", ".de_DE.js.keep-fedcba9876543210",
                           ".en_US.js.tmp-0123", ".notes.tmp-0123456789abcdef0"}) {
    WriteBytes(dir / name, "x");
  }
  auto loaded = functions::OpenFolder(dir.path());
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  // Names merely like ours are someone else's files, and shown.
  EXPECT_EQ(FileNames(*loaded),
            (std::vector<std::string>{".en_US.js.tmp-0123", ".notes.tmp-0123456789abcdef0", "en_US.js"}));
}

TEST(OpenFolderCorpusTest, LoadsARealLanguageFolder) {
  // The shared corpus sits beside the repository.
  const std::string corpus =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared/corpus/real-drift").string();
  if (!testsupport::Exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  TempDir dir;
  std::filesystem::copy(corpus, dir / "lang");
  auto loaded = functions::OpenFolder(dir / "lang");
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_EQ(FileNames(*loaded), testsupport::Names(dir / "lang"));
  EXPECT_EQ(loaded->size(), 36u);
  for (const auto& lang : *loaded) {
    EXPECT_TRUE(lang.FileContent.starts_with(" {")) << lang.FileName;
    EXPECT_EQ(lang.FileContent.find("export default"), std::string::npos) << lang.FileName;
  }
  EXPECT_TRUE(nlohmann::json::parse(types::ToJsonText(*loaded)).is_array());
}

}  // namespace

// One buffer, file after file as the table's threads read them: each read gives exactly its
// file's bytes, whatever the one before left in the buffer's room.
TEST(ReadEntryBytesTest, OneBufferGivesEachFileItsOwnBytes) {
  TempDir dir;
  const std::string large(200000, 'x');
  const std::pair<std::string, std::string> files[] = {
      {"large.js", large}, {"small.js", "export default { a: 'b' }"}, {"empty.js", ""},
      {"one.js", "y"}, {"again.js", large + "z"}, {"bytes.js", std::string("\0\xFF\n", 3)},
  };
  for (const auto& [name, bytes] : files) WriteBytes(dir / name, bytes);
  ASSERT_EQ(::symlink("/proc/self/status", (dir / "status.js").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.js").c_str(), 0644), 0);

  std::string buffer;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const auto read = functions::ReadEntryBytes(dir / name, buffer);
    ASSERT_TRUE(read) << read.error().text;
    EXPECT_EQ(*read, bytes);
  }
  // No size reported: read to its end all the same.
  const auto status = functions::ReadEntryBytes(dir / "status.js", buffer);
  ASSERT_TRUE(status) << status.error().text;
  EXPECT_TRUE(status->starts_with("Name:")) << *status;
  const auto pipe = functions::ReadEntryBytes(dir / "pipe.js", buffer);
  ASSERT_TRUE(pipe) << pipe.error().text;
  EXPECT_EQ(*pipe, "");
  const auto missing = functions::ReadEntryBytes(dir / "missing.js", buffer);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text, "open " + (dir / "missing.js") + ": no such file or directory");
  const auto small = functions::ReadEntryBytes(dir / "small.js", buffer);
  ASSERT_TRUE(small);
  EXPECT_EQ(*small, "export default { a: 'b' }");
}
