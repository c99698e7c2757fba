#include "ui/check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

// en_US.js has three keys; de_DE.js lacks `title` (only `subtitle` is there), fr_FR.js is
// complete, notes.js is not one object and lacks `greeting` by the substring test.
void WriteFolder(const TempDir& dir) {
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\nsubtitle:'Sub',\ntitle:'Title',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\nsubtitle:'Untertitel',\n// greeting\n}\n");
  WriteBytes(dir / "fr_FR.js", "export default {\ngreeting:'Bonjour',\n'subtitle':'Sous-titre',\ntitle:'Titre',\n}\n");
  WriteBytes(dir / "notes.js", "export default {\nsubtitle:'x',\n};\n");
}

struct Run {
  int status;
  std::string out, err, logged;
};

Run Check(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  testing::internal::CaptureStderr();
  const int status = ui::RunCheck(args, out, err);
  const std::string logged = testing::internal::GetCapturedStderr();
  return {status, out.str(), err.str(), logged};
}

TEST(CheckTest, TextReportListsEachFilesMissingKeys) {
  TempDir dir;
  WriteFolder(dir);
  const auto run = Check({dir.path()});
  EXPECT_EQ(run.status, ui::kCheckGaps);
  EXPECT_EQ(run.out,
            "de_DE.js: 2 missing\n"
            "  greeting\n"
            "  title\n"
            "en_US.js: complete\n"
            "fr_FR.js: complete\n"
            "notes.js: 1 missing (read as text: line 3, column 2: invalid character ';')\n"
            "  greeting\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.logged, "");
}

TEST(CheckTest, JsonReportHasTheKeyCountAndEachFile) {
  TempDir dir;
  WriteFolder(dir);
  const auto run = Check({"--json", dir.path()});
  EXPECT_EQ(run.status, ui::kCheckGaps);
  EXPECT_EQ(run.out,
            R"({"keys":3,"files":[)"
            R"({"name":"de_DE.js","read":"object","missing":["greeting","title"]},)"
            R"({"name":"en_US.js","read":"object","missing":[]},)"
            R"({"name":"fr_FR.js","read":"object","missing":[]},)"
            R"({"name":"notes.js","read":"text","reason":"line 3, column 2: invalid character ';'",)"
            R"("missing":["greeting"]}]})"
            "\n");
  EXPECT_EQ(run.err, "");
}

TEST(CheckTest, CompleteFolderExitsZero) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\n'greeting':'Hallo',\n}\n");
  for (const bool json : {false, true}) {
    const auto run = json ? Check({dir.path(), "--json"}) : Check({dir.path()});
    EXPECT_EQ(run.status, ui::kCheckComplete);
    EXPECT_EQ(run.out, json ? R"({"keys":1,"files":[{"name":"de_DE.js","read":"object","missing":[]},)"
                              R"({"name":"en_US.js","read":"object","missing":[]}]})"
                              "\n"
                            : "de_DE.js: complete\nen_US.js: complete\n");
  }
}

// Keys that would not read back from a line as they are go out as JSON strings.
TEST(CheckTest, TextReportQuotesKeysThatALineCannotShow) {
  TempDir dir;
  WriteBytes(dir / "en_US.js",
             "export default {\n'two\\nlines':'a',\n' padded':'b',\n'\"quoted\"':'c',\n'':'d',\n'\\uD800':'e',\n"
             "'plain key':'f',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {}\n");
  const auto run = Check({dir.path()});
  EXPECT_EQ(run.out,
            "de_DE.js: 6 missing\n"
            "  \"two\\nlines\"\n"
            "  \" padded\"\n"
            "  \"\\\"quoted\\\"\"\n"
            "  \"\"\n"
            "  \"\\ud800\"\n"
            "  plain key\n"
            "en_US.js: complete\n");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the fixture folder
  std::string err;                // on the stream given
  std::string logged;             // the end of the dated line on standard error, if any
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CheckFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CheckFailureTest, ExitsTwoWithTheReasonOnStandardError) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "export default {}\n");
  std::vector<std::string> args;
  for (std::string arg : c.args) {
    if (const auto at = arg.find("DIR"); at != std::string::npos) arg.replace(at, 3, dir.path());
    args.push_back(arg);
  }
  const auto run = Check(args);
  EXPECT_EQ(run.status, ui::kCheckFailed);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
  std::string logged = c.logged;
  if (const auto at = logged.find("DIR"); at != std::string::npos) logged.replace(at, 3, dir.path());
  if (logged.empty()) {
    EXPECT_EQ(run.logged, "");
  } else {
    // One dated line: "2024/05/01 09:30:00 <reason>".
    EXPECT_TRUE(run.logged.ends_with(" " + logged + "\n")) << run.logged;
    EXPECT_EQ(run.logged.size(), 20 + logged.size() + 1) << run.logged;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CheckFailureTest,
    testing::Values(
        FailureCase{"NoFolder", {}, "usage: keldrane check [--json] FOLDER\n", ""},
        FailureCase{"OnlyTheOption", {"--json"}, "usage: keldrane check [--json] FOLDER\n", ""},
        FailureCase{"TwoFolders", {"DIR", "DIR"}, "usage: keldrane check [--json] FOLDER\n", ""},
        FailureCase{"UnknownOption", {"--yaml", "DIR"},
                    "keldrane check: unknown option --yaml\nusage: keldrane check [--json] FOLDER\n", ""},
        FailureCase{"MissingFolder", {"DIR/nowhere"}, "", "open DIR/nowhere: no such file or directory"},
        FailureCase{"MissingFolderAsJson", {"--json", "DIR/nowhere"}, "",
                    "open DIR/nowhere: no such file or directory"},
        FailureCase{"NotAFolder", {"DIR/de_DE.js"}, "", "readdir DIR/de_DE.js: not a directory"},
        FailureCase{"NoEnglishFile", {"DIR"}, "", "the folder holds no en_US.js"}));

TEST(CheckTest, UnreadableEnglishFileExitsTwo) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "module.exports = {greeting:'Hello'}\n");
  const auto run = Check({"--json", dir.path()});
  EXPECT_EQ(run.status, ui::kCheckFailed);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.logged.ends_with(" en_US.js could not be read: line 1, column 1: invalid character 'm'\n"))
      << run.logged;
}

TEST(CheckTest, FolderNamedLikeAnOptionAfterDoubleDash) {
  TempDir dir;
  std::filesystem::create_directory(dir / "--json");
  WriteBytes(dir / "--json/en_US.js", "export default {a:'A'}\n");
  EXPECT_EQ(Check({"--", dir / "--json"}).status, ui::kCheckComplete);
}

}  // namespace
