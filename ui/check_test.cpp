/*
 * Runs the check command in process on small folders written for each test, and compares its exit
 * status, report and error output, often to the byte. Most tests write files into a temporary
 * folder, call the helper that runs the command with both kinds of error output kept apart, and
 * read the text report or parse the JSON one. The tests for large reports build a table in memory
 * instead and call the report writers directly. Since whole reports are compared, a change of
 * wording, order or spacing in the report shows up here.
 */
#include "ui/check.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

// The tail that a syntax error's reason carries after the position, whichever file it is in. It is
// compared to the byte, so a change to the forms the message names has to be made here too. A
// merge conflict's reason does not have it.
constexpr std::string_view kFormsRead =
    " \u2014 Keldrane reads export default {\u2026}, module.exports = {\u2026}, exports.default = {\u2026}, "
    "const NAME = {\u2026} with export default NAME, and JSON";

// en_US.js has three keys; de_DE.js lacks `greeting` (only in a comment) and `title` (only
// inside `subtitle`), fr_FR.js is complete in another module form, it_IT.ts cannot be read, and
// notes.js and README.md are no language files.
void WriteFolder(const TempDir& dir) {
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\nsubtitle:'Sub',\ntitle:'Title',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\nsubtitle:'Untertitel',\n// greeting\n}\n");
  WriteBytes(dir / "fr_FR.js", "module.exports = {\ngreeting:'Bonjour',\n'subtitle':'Sous-titre',\ntitle:'Titre',\n};\n");
  // The semicolon after 'x' stands where a comma or the closing brace belongs, which makes the
  // file unreadable.
  WriteBytes(dir / "it_IT.ts", "export default {\n  title:'x';\n}\n");
  WriteBytes(dir / "notes.js", "export default {\nsubtitle:'x',\n};\n");
  WriteBytes(dir / "README.md", "# texts\n");
}

// Lines and columns count from 1: in "  title:'x';" two spaces, title, the colon and the quoted x
// take columns 1 to 11, so the semicolon is at 12.
const std::string kItalianReason = "it_IT.ts, line 2, column 12: unexpected ';'" + std::string(kFormsRead);

// What one run left behind. `err` is what the command wrote to the stream it was given; `logged`
// is what went to the process's own standard error, where a failed load tells its reason.
struct Run {
  int status;
  std::string out, err, logged;
};

// Runs the command with string streams in place of the real ones. The load writes past them to
// standard error, so that is captured around the call; keeping the two apart lets a test tell a
// usage mistake from a failed load.
Run Check(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  testing::internal::CaptureStderr();
  const int status = ui::RunCheck(args, out, err);
  // Ends the capture, which has to happen before another one can start: a test may call Check
  // several times.
  const std::string logged = testing::internal::GetCapturedStderr();
  return {status, out.str(), err.str(), logged};
}

TEST(CheckTest, TextReportListsEachLanguageFilesMissingPathsAndWhatCannotBeRead) {
  TempDir dir;
  WriteFolder(dir);
  // Without --fail-on the default kinds apply, so missing keys count as gaps.
  const auto run = Check({dir.path()});
  EXPECT_EQ(run.status, ui::kCheckGaps);
  // Missing paths follow the order of the source's keys, and files are sorted by name in byte
  // order, which puts README.md before notes.js. The unreadable file's name shows twice because
  // its reason begins with it too.
  EXPECT_EQ(run.out,
            "de_DE.js: 2 missing\n"
            "  greeting\n"
            "  title\n"
            "en_US.js: complete\n"
            "fr_FR.js: complete\n"
            "it_IT.ts: cannot be read: " + kItalianReason + "\n"
            "not language files: README.md, notes.js\n");
  EXPECT_EQ(run.err, "");
  // One unreadable language file does not fail the load, so nothing is logged.
  EXPECT_EQ(run.logged, "");
}

TEST(CheckTest, JsonReportHasTheKeyCountSourceFilesAndOthers) {
  TempDir dir;
  WriteFolder(dir);
  const auto run = Check({"--json", dir.path()});
  EXPECT_EQ(run.status, ui::kCheckGaps);
  // A file that cannot be read has its reason and no lists at all, not empty ones, so a reader of
  // the report must look at "read" before "missing".
  EXPECT_EQ(run.out,
            R"({"keys":3,"source":"en_US.js","files":[)"
            R"({"name":"de_DE.js","read":"object","missing":["greeting","title"],"missingPaths":[["greeting"],["title"]],"findings":[]},)"
            R"({"name":"en_US.js","read":"object","missing":[],"missingPaths":[],"findings":[]},)"
            R"({"name":"fr_FR.js","read":"object","missing":[],"missingPaths":[],"findings":[]},)"
            R"({"name":"it_IT.ts","read":"error","reason":)" + nlohmann::json(kItalianReason).dump() + "}],"
            R"("others":["README.md","notes.js"]})"
            "\n");
  EXPECT_EQ(run.err, "");
}

TEST(CheckTest, NestedFilesAreToldByPath) {
  TempDir dir;
  // The last but one key holds a dot in its name. It is one segment, unlike the path a.b, which is
  // two; hence the other file's b inside a does not count as its translation.
  WriteBytes(dir / "en.json", R"({"home": {"title": "Home", "menu": {"open": "Open"}}, "a.b": "dotted", "c": "C"})");
  WriteBytes(dir / "de.json", R"({"home": {"menu": {}}, "a": {"b": "not the dotted key"}, "c": "C"})");
  const auto text = Check({dir.path()});
  EXPECT_EQ(text.status, ui::kCheckGaps);
  // The quotes around a.b tell the one-segment key from a path of two. An empty `menu` object
  // gives no value for `open`, so that path is missing as well.
  EXPECT_EQ(text.out,
            "de.json: 3 missing\n"
            "  home.title\n"
            "  home.menu.open\n"
            "  \"a.b\"\n"
            "en.json: complete\n");
  // Here the option comes after the folder, which is allowed anywhere before a double dash.
  const auto json = Check({dir.path(), "--json"});
  const auto report = nlohmann::json::parse(json.out);
  // The keys counted are home.title, home.menu.open, "a.b" and c; the objects that hold others are
  // not counted.
  EXPECT_EQ(report["keys"], 4);
  EXPECT_EQ(report["source"], "en.json");
  // The same three keys in two shapes: path texts, where a dotted name needs quotes, and lists of
  // segments, where it does not. The explicit array keeps the one-element list a list.
  EXPECT_EQ(report["files"][0]["missing"], nlohmann::json({"home.title", "home.menu.open", "\"a.b\""}));
  EXPECT_EQ(report["files"][0]["missingPaths"],
            nlohmann::json({{"home", "title"}, {"home", "menu", "open"}, nlohmann::json::array({"a.b"})}));
}

TEST(CheckTest, CompleteFolderExitsZero) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\n}\n");
  // A quoted key and a trailing `as const` must make no difference to the result.
  WriteBytes(dir / "de_DE.ts", "export default {\n'greeting':'Hallo',\n} as const;\n");
  for (const bool json : {false, true}) {
    const auto run = json ? Check({dir.path(), "--json"}) : Check({dir.path()});
    EXPECT_EQ(run.status, ui::kCheckComplete);
    EXPECT_EQ(run.out, json ? R"({"keys":1,"source":"en_US.js","files":[)"
                              R"({"name":"de_DE.ts","read":"object","missing":[],"missingPaths":[],"findings":[]},)"
                              R"({"name":"en_US.js","read":"object","missing":[],"missingPaths":[],"findings":[]}],"others":[]})"
                              "\n"
                            : "de_DE.ts: complete\nen_US.js: complete\n");
  }
}

// An unreadable file is no gap that a translator could fill, but the check cannot vouch for it.
TEST(CheckTest, AnUnreadableFileAloneExitsOne) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\n}\n");
  // The only fault is the semicolon: `greeting` is there, so the status can come only from the
  // file being unreadable.
  WriteBytes(dir / "de_DE.js", "export default {\ngreeting:'Hallo';\n}\n");
  EXPECT_EQ(Check({dir.path()}).status, ui::kCheckGaps);
}

// A file with a merge conflict is told as one that cannot be read, and fails the check as
// such; in the source it fails the whole check.
TEST(CheckTest, AMergeConflictIsToldAndFailsTheCheck) {
  const std::string conflicted = "export default {\n<<<<<<< HEAD\ngreeting:'Hallo',\n=======\ngreeting:'Servus',\n>>>>>>> topic\n}\n";
  {
    TempDir dir;
    WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\n}\n");
    WriteBytes(dir / "de_DE.js", conflicted);
    const auto run = Check({dir.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "de_DE.js: cannot be read: de_DE.js: merge conflict at lines 2\u20136\n"
              "en_US.js: complete\n");
    const auto json = nlohmann::json::parse(Check({"--json", dir.path()}).out);
    EXPECT_EQ(json["files"][0]["read"], "error");
    EXPECT_EQ(json["files"][0]["reason"], "de_DE.js: merge conflict at lines 2\u20136");
  }
  {
    TempDir dir;
    WriteBytes(dir / "en_US.js", conflicted);
    WriteBytes(dir / "de_DE.js", "export default {\ngreeting:'Hallo',\n}\n");
    const auto run = Check({dir.path()});
    // Without a source there are no keys to compare with, so no report is written and the status
    // is 2, not 1.
    EXPECT_EQ(run.status, ui::kCheckFailed);
    EXPECT_EQ(run.out, "");
    // The line begins with a date and time that change from run to run, so only its end is
    // compared.
    EXPECT_TRUE(run.logged.ends_with(" en_US.js: merge conflict at lines 2\u20136\n")) << run.logged;
  }
}

// Entries named like language files that hold none, and copies an unfinished write kept, are
// told after the files with why; the first make the check fail, the second alone do not.
TEST(CheckTest, EntriesThatAreNotReadAreToldWithWhy) {
  struct Case {
    const char* name;
    bool leftover_only;
    std::string text;  // the lines between the files and the others
    std::string notes;  // the "notes" of the JSON report
  };
  // Both cases share this folder, and the second adds a link to what the first left there. The
  // leftover-only case therefore has to run first.
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\na:'A',\n}\n");
  WriteBytes(dir / ".de_DE.js.keep-0123456789abcdef", "export default {}\n");
  WriteBytes(dir / "README.md", "# texts\n");
  // The name begins with a dot, which sorts before letters, so this line comes ahead of the one
  // for it_IT.js.
  const std::string kept_line = ".de_DE.js.keep-0123456789abcdef: the old bytes of de_DE.js, kept by a write that did not finish\n";
  const std::string kept_json =
      R"({"name":".de_DE.js.keep-0123456789abcdef","reason":"the old bytes of de_DE.js, kept by a write that did not finish","kind":"leftover"})";
  // The link is made with a bare name, but the reason gives the path it leads to, resolved against
  // the folder.
  const std::string link_reason = "a symbolic link to " + (dir / "nowhere.js") + ", which does not exist";
  const Case cases[] = {
      {"LeftoverAlone", true, kept_line, "[" + kept_json + "]"},
      {"WithALinkLeadingNowhere", false, kept_line + "it_IT.js: " + link_reason + "\n",
       "[" + kept_json + R"(,{"name":"it_IT.js","reason":)" + nlohmann::json(link_reason).dump() + R"(,"kind":"unread"}])"},
  };
  for (const Case& c : cases) {
    if (!c.leftover_only) {
      ASSERT_EQ(::symlink("nowhere.js", (dir / "it_IT.js").c_str()), 0);
    }
    const auto text = Check({dir.path()});
    // Both runs tell the leftover; the link alone turns the status into gaps.
    EXPECT_EQ(text.status, c.leftover_only ? ui::kCheckComplete : ui::kCheckGaps) << c.name;
    EXPECT_EQ(text.out, "de_DE.js: complete\nen_US.js: complete\n" + c.text + "not language files: README.md\n") << c.name;
    const auto json = Check({"--json", dir.path()});
    EXPECT_EQ(json.status, text.status) << c.name;
    // "notes" comes last and is there only when it has entries, which is why the reports of other
    // tests end at "others".
    EXPECT_EQ(json.out, R"({"keys":1,"source":"en_US.js","files":[)"
                        R"({"name":"de_DE.js","read":"object","missing":[],"missingPaths":[],"findings":[]},)"
                        R"({"name":"en_US.js","read":"object","missing":[],"missingPaths":[],"findings":[]}],)"
                        R"("others":["README.md"],"notes":)" + c.notes + "}\n")
        << c.name;
  }
}

TEST(CheckTest, AFileLinkedFromOutsideTheFolderSaysWhereInJson) {
  TempDir dir, elsewhere;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\n}\n");
  WriteBytes(elsewhere / "de.js", "export default {\na:'A',\n}\n");
  ASSERT_EQ(::symlink((elsewhere / "de.js").c_str(), (dir / "de_DE.js").c_str()), 0);
  // The report gives the link's final target with every link on the way resolved. The temporary
  // folder may itself be reached through one, so the expected path is resolved the same way.
  char real[PATH_MAX];
  ASSERT_NE(::realpath((elsewhere / "de.js").c_str(), real), nullptr);
  const auto report = nlohmann::json::parse(Check({"--json", dir.path()}).out);
  EXPECT_EQ(report["files"][0]["link"], real);
  // A file that lies in the folder itself has no "link" field, rather than an empty one.
  EXPECT_FALSE(report["files"][1].contains("link"));
  // The text stays one line per file as before.
  EXPECT_EQ(Check({dir.path()}).out, "de_DE.js: complete\nen_US.js: complete\n");
}

TEST(CheckTest, SourceIsChosenByCodeOrFileName) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\na:'A',\nb:'B',\n}\n");
  // The code with an underscore, the code with a hyphen and the full file name must all pick the
  // same file, with the option given in either form and on either side of the folder.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--source", "de_DE", dir.path()},
                                               {"--source=de-DE", dir.path()},
                                               {dir.path(), "--source", "de_DE.js"}}) {
    const auto run = Check(args);
    EXPECT_EQ(run.status, ui::kCheckGaps) << testing::PrintToString(args);
    // With de_DE.js as the source, the file that lacks a key is en_US.js, which would be the
    // source by default.
    EXPECT_EQ(run.out, "de_DE.js: complete\nen_US.js: 1 missing\n  b\n") << testing::PrintToString(args);
  }
}

// Keys that would not read back from a line as they are go out as JSON strings, one segment
// at a time, so that each line is a path text that reads back as the path.
TEST(CheckTest, TextReportQuotesSegmentsThatALineCannotShow) {
  TempDir dir;
  // Doubled backslashes reach the file as JavaScript escapes: the first key holds a real line
  // break and the fifth half of a surrogate pair.
  WriteBytes(dir / "en_US.js",
             "export default {\n'two\\nlines':'a',\n' padded':'b',\n'\"quoted\"':'c',\n'':'d',\n'\\uD800':'e',\n"
             "'plain key':'f',\nouter:{' inner':'g'},\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {}\n");
  const auto run = Check({dir.path()});
  // Quotes go on the segment that needs them, not on the whole path: `outer` stays bare before "
  // inner". A space within a name, as in `plain key`, reads back as it is and needs none; one at
  // either end does.
  EXPECT_EQ(run.out,
            "de_DE.js: 7 missing\n"
            "  \"two\\nlines\"\n"
            "  \" padded\"\n"
            "  \"\\\"quoted\\\"\"\n"
            "  \"\"\n"
            "  \"\\ud800\"\n"
            "  plain key\n"
            "  outer.\" inner\"\n"
            "en_US.js: complete\n");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the fixture folder
  std::string err;                // on the stream given
  std::string logged;             // the end of the dated line on standard error, if any
  std::string json;               // the error object on standard output, with --json
};

// Lets a failing case be shown by its name instead of a dump of its fields.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CheckFailureTest : public testing::TestWithParam<FailureCase> {};

// Puts the folder's path in for each DIR. The search starts over after each replacement, so it
// relies on a path that does not contain DIR itself.
std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, folder);
  return text;
}

// A case expects its reason in `err` or in `logged`, never in both: a usage mistake stops the
// command before the load starts, and a failed load is not told again on the stream.
TEST_P(CheckFailureTest, ExitsTwoWithTheReasonOnStandardError) {
  const auto& c = GetParam();
  TempDir dir;
  // The folder holds this one file and no English one. That is enough for the cases without a
  // source, and the file also serves as the path that is not a folder.
  WriteBytes(dir / "de_DE.js", "export default {}\n");
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(WithFolder(arg, dir.path()));
  const auto run = Check(args);
  EXPECT_EQ(run.status, ui::kCheckFailed);
  // Without --json a failed check writes nothing to `out`; with it, the error object and its line
  // end.
  EXPECT_EQ(run.out, c.json.empty() ? "" : WithFolder(c.json, dir.path()) + "\n");
  EXPECT_EQ(run.err, c.err);
  const std::string logged = WithFolder(c.logged, dir.path());
  if (logged.empty()) {
    EXPECT_EQ(run.logged, "");
  } else {
    // One dated line: "2024/05/01 09:30:00 <reason>".
    EXPECT_TRUE(run.logged.ends_with(" " + logged + "\n")) << run.logged;
    // The date takes 10 characters, the time 8, and a space follows each, so 20 come before the
    // reason, with one line end after it. The exact size shows that nothing else was logged.
    EXPECT_EQ(run.logged.size(), 20 + logged.size() + 1) << run.logged;
  }
}

constexpr const char* kUsage = "usage: keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER\n";

// A missing or second folder gives the usage alone, while other mistakes are named on a line
// before it. In UnknownOptionAsJson and SourceWithoutCode the arguments are read on past or up to
// a mistake, so --json still gets its object. That object has the reason without the command's
// name in front, or the usage text when no mistake is named.
INSTANTIATE_TEST_SUITE_P(
    Failures, CheckFailureTest,
    testing::Values(
        FailureCase{"NoFolder", {}, kUsage, "", ""},
        FailureCase{"OnlyTheOption", {"--json"}, kUsage, "",
                    R"({"error":"usage: keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER"})"},
        FailureCase{"TwoFolders", {"DIR", "DIR"}, kUsage, "", ""},
        FailureCase{"UnknownOption", {"--yaml", "DIR"}, "keldrane check: unknown option --yaml\n" + std::string(kUsage),
                    "", ""},
        FailureCase{"UnknownOptionAsJson", {"--yaml", "DIR", "--json"},
                    "keldrane check: unknown option --yaml\n" + std::string(kUsage), "",
                    R"({"error":"unknown option --yaml"})"},
        FailureCase{"SourceWithoutCode", {"DIR", "--json", "--source"},
                    "keldrane check: --source needs a language code or file name\n" + std::string(kUsage), "",
                    R"({"error":"--source needs a language code or file name"})"},
        FailureCase{"EmptySource", {"--source=", "DIR"},
                    "keldrane check: --source needs a language code or file name\n" + std::string(kUsage), "", ""},
        FailureCase{"MissingFolder", {"DIR/nowhere"}, "", "open DIR/nowhere: no such file or directory", ""},
        FailureCase{"MissingFolderAsJson", {"--json", "DIR/nowhere"}, "", "open DIR/nowhere: no such file or directory",
                    R"({"error":"open DIR/nowhere: no such file or directory"})"},
        FailureCase{"NotAFolder", {"DIR/de_DE.js"}, "", "readdir DIR/de_DE.js: not a directory", ""},
        FailureCase{"NoSource", {"DIR"}, "", "the folder holds no en_US, en-US or en language file", ""},
        FailureCase{"NoSourceAsJson", {"--json", "DIR"}, "", "the folder holds no en_US, en-US or en language file",
                    R"({"error":"the folder holds no en_US, en-US or en language file"})"},
        FailureCase{"ChosenSourceAbsentAsJson", {"--json", "--source", "fr_FR", "DIR"}, "",
                    "the folder holds no fr_FR language file", R"({"error":"the folder holds no fr_FR language file"})"}));

TEST(CheckTest, UnreadableSourceExitsTwoWithItsReason) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {greeting:'Hello';}\n");
  // Counted from 1, the opening brace is at column 16, greeting ends at 24 and 'Hello' at 32,
  // which puts the semicolon at 33.
  const std::string reason = "en_US.js, line 1, column 33: unexpected ';'" + std::string(kFormsRead);
  const auto run = Check({"--json", dir.path()});
  EXPECT_EQ(run.status, ui::kCheckFailed);
  // The JSON library leaves the dash and the ellipses of the reason as plain UTF-8, so the command
  // must not escape them either.
  EXPECT_EQ(run.out, nlohmann::json({{"error", reason}}).dump() + "\n");
  EXPECT_TRUE(run.logged.ends_with(" " + reason + "\n")) << run.logged;
}

TEST(CheckTest, FolderNamedLikeAnOptionAfterDoubleDash) {
  TempDir dir;
  std::filesystem::create_directory(dir / "--json");
  WriteBytes(dir / "--json/en_US.js", "export default {a:'A'}\n");
  // Were the double dash not taken as the end of the options, it would be an unknown option and
  // the status would be kCheckFailed.
  EXPECT_EQ(Check({"--", dir / "--json"}).status, ui::kCheckComplete);
}

}  // namespace

namespace {

// de_DE.js has every key, but drops a placeholder, leaves a tag open, ends with a space English
// does not, and keeps the brand as English writes it.
void WriteFolderWithProblems(const TempDir& dir) {
  // The texts are chosen so that each of the four keys draws one kind of problem in the German
  // file and none in the source.
  WriteBytes(dir / "en_US.js",
             "export default {\ngreeting:'Hello {name}',\nsave:'Save',\nbrand:'Keldrane Cloud Sync',\n"
             "tagline:'<b>Fast</b> and safe',\n}\n");
  WriteBytes(dir / "de_DE.js",
             "export default {\ngreeting:'Hallo',\nsave:'Speichern ',\nbrand:'Keldrane Cloud Sync',\n"
             "tagline:'<b>Schnell und sicher',\n}\n");
}

}  // namespace

TEST(CheckTest, ListsWhatIsWrongWithTheTextsUnderTheMissingKeys) {
  TempDir dir;
  WriteFolderWithProblems(dir);
  const auto text = Check({dir.path()});
  EXPECT_EQ(text.status, ui::kCheckGaps) << "a lost placeholder and an open tag fail the check";
  // "4 to check" counts keys with a problem, not problems; here the two are equal. No "missing"
  // comes before it because no key is missing.
  ASSERT_TRUE(text.out.starts_with("de_DE.js: 4 to check\n  greeting [placeholder] ")) << text.out;
  for (const std::string_view line : {"\n  save [spaces] ", "\n  brand [identical] ", "\n  tagline [tag] "}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
  }
  EXPECT_TRUE(text.out.ends_with("en_US.js: complete\n")) << text.out;

  const auto json = Check({"--json", dir.path()});
  const auto report = nlohmann::json::parse(json.out);
  const auto& findings = report["files"][0]["findings"];
  ASSERT_EQ(findings.size(), 4u) << findings;
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& finding : findings) {
    found.emplace_back(finding["path"], finding["kind"]);
    EXPECT_FALSE(finding["reason"].get<std::string>().empty()) << finding;
  }
  // Findings follow the order of the keys in the source, not their kind or how serious they are.
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {"greeting", "placeholder"}, {"save", "spaces"}, {"brand", "identical"}, {"tagline", "tag"}}));
  // The reason has to name the placeholder that was lost, so that a translator can put it back.
  EXPECT_NE(findings[0]["reason"].get<std::string>().find("{name}"), std::string::npos) << findings[0];
}

TEST(CheckTest, FailOnChoosesWhichKindsFailTheCheck) {
  TempDir dir;
  WriteFolderWithProblems(dir);
  // The folder has placeholder, spaces, identical and tag problems but no missing key and no icu
  // or empty one. A case thus fails just when its list names one of the first four. A given list
  // replaces the default kinds, which is why "missing" alone passes in spite of the lost
  // placeholder.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--fail-on", "missing"}, ui::kCheckComplete},
      {{"--fail-on=none"}, ui::kCheckComplete},
      {{"--fail-on", "spaces"}, ui::kCheckGaps},
      {{"--fail-on", "missing,identical"}, ui::kCheckGaps},
      {{"--fail-on", "icu,empty"}, ui::kCheckComplete},
      {{"--fail-on", "tag"}, ui::kCheckGaps},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.push_back(dir.path());
    EXPECT_EQ(Check(args).status, c.status) << testing::PrintToString(c.args);
  }

  // A text marked as meant is no finding, and no longer fails a check that asks for that kind.
  WriteBytes(dir / "keldrane.json", R"({"meantIdentical":{"de_DE":["brand"]}})");
  // The other three problems are still in the folder, but they are not among the kinds asked for,
  // so the mark alone decides the status.
  const auto marked = Check({"--json", "--fail-on", "identical", dir.path()});
  EXPECT_EQ(marked.status, ui::kCheckComplete) << marked.out;
  EXPECT_EQ(nlohmann::json::parse(marked.out)["others"], nlohmann::json::array()) << "the marks file is ours";

  // In the second list the commas are at positions 7 and 8, so the kind between them is the empty
  // text, which is refused like an unknown name instead of being skipped.
  for (const std::string_view wrong : {"--fail-on=bogus", "--fail-on=missing,,tag"}) {
    const auto run = Check({"--json", std::string(wrong), dir.path()});
    EXPECT_EQ(run.status, ui::kCheckFailed) << wrong;
    EXPECT_NE(run.err.find("--fail-on: unknown kind"), std::string::npos) << run.err;
  }
}

namespace {

// A table of `files` columns (fewer than `rows`), each lacking every row but the file's own, with a
// problem at its first row; the second column cannot be read.
types::KeyTable LargeTable(std::size_t files, std::size_t rows) {
  types::KeyTable table;
  table.source = "en_US.js";
  for (std::size_t row = 0; row < rows; ++row) table.rows.push_back({"k" + std::to_string(row), "Text"});
  for (std::size_t f = 0; f < files; ++f) {
    types::FileColumn column;
    column.name = "f" + std::to_string(f) + ".js";
    if (f == 1) {
      column.read = types::FileRead::kError;
      column.reason = "f1.js: unreadable";
    } else {
      for (std::size_t row = 0; row < rows; ++row) {
        // Leaving out a different row in each column makes the parts differ, so that a part put in
        // the wrong place would be noticed.
        if (row != f) column.missing.push_back(row);
      }
      column.problems.push_back({0, "spaces", "ends in a space"});
    }
    table.files.push_back(std::move(column));
  }
  return table;
}

}  // namespace

// A report of many lines is written in parts: each file's part still comes whole, in order.
TEST(CheckTest, ALargeReportKeepsEachFilesLinesTogetherInOrder) {
  // The sizes fall on either side of the 5000 lines from which parts are written on several
  // threads. Five columns can be read, each with rows - 1 missing keys and one problem: 8 rows
  // give 5 x 8 = 40 lines, and 4000 rows give 5 x 4000 = 20,000.
  for (const std::size_t rows : {std::size_t{8}, std::size_t{4000}}) {
    const types::KeyTable table = LargeTable(6, rows);
    std::string expected;
    for (std::size_t f = 0; f < table.files.size(); ++f) {
      if (f == 1) {
        expected += "f1.js: cannot be read: f1.js: unreadable\n";
        continue;
      }
      expected += "f" + std::to_string(f) + ".js: " + std::to_string(rows - 1) + " missing, 1 to check\n";
      for (std::size_t row = 0; row < rows; ++row) {
        if (row != f) expected += "  k" + std::to_string(row) + "\n";
      }
      // Problems come after all the missing keys, so k0 is listed twice in each readable column
      // but the first, which has that key.
      expected += "  k0 [spaces] ends in a space\n";
    }
    EXPECT_EQ(ui::CheckText(table), expected) << rows << " rows";

    // Parsing also shows that the commas between files are right when each part is written on its
    // own.
    const auto json = nlohmann::json::parse(ui::CheckJson(table));
    ASSERT_EQ(json["files"].size(), table.files.size());
    for (std::size_t f = 0; f < table.files.size(); ++f) {
      const auto& file = json["files"][f];
      EXPECT_EQ(file["name"], table.files[f].name);
      if (f == 1) {
        EXPECT_EQ(file["reason"], "f1.js: unreadable");
        continue;
      }
      ASSERT_EQ(file["missing"].size(), rows - 1);
      // Column 0 has k0 itself, so its list starts at k1.
      EXPECT_EQ(file["missing"][0], f == 0 ? "k1" : "k0");
      // The list has rows - 1 entries, so rows - 2 is its last index. With 8 rows that is entry 6,
      // which is k7 unless the column's own row is the last one; then it would be k6.
      EXPECT_EQ(file["missingPaths"][rows - 2][0], "k" + std::to_string(f == rows - 1 ? rows - 2 : rows - 1));
      EXPECT_EQ(file["findings"][0]["reason"], "ends in a space");
    }
  }
}

// The table a check read is left with the caller, who may end the process without freeing it;
// the report and status are those of a check that frees it.
TEST(CheckTest, TheTableReadIsLeftWithTheCaller) {
  TempDir dir;
  WriteFolder(dir);
  const std::vector<std::string> args = {dir.path()};
  // Each run writes to streams of its own, so that the two outputs can be compared.
  std::ostringstream freed_out, freed_err, kept_out, kept_err;
  const int freed = ui::RunCheck(args, freed_out, freed_err);
  std::optional<types::KeyTable> kept;
  const int status = ui::RunCheck(args, kept_out, kept_err, kept);
  EXPECT_EQ(status, freed);
  EXPECT_EQ(kept_out.str(), freed_out.str());
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->source, "en_US.js");
  EXPECT_EQ(kept->rows.size(), 3u);
  // Writing the report again from the kept table must give the same text, which shows that the
  // table was left whole after the command returned.
  EXPECT_EQ(ui::CheckText(*kept), freed_out.str());
}
