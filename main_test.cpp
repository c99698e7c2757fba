// The entry as a user runs it: `keldrane check` in a terminal or a CI job, with no display.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "functions/test_support.hpp"
#include "functions/write_journal.hpp"

// Runs the built program as a child process and checks its exit status, its two output streams and
// the files it leaves behind. The fixture gives each test its own folder with an English source
// and a German file that lacks one key; a test may change those files, then hands arguments to
// RunProgram and compares the returned Ran. Runs in one test share the same two output files, so
// they must go one after another, which holds because RunProgram waits for its child.
extern char** environ;

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

// The status stays -1 when the child did not exit by itself, for example when a signal ended it,
// so such a run matches none of the expected codes 0, 1 and 2.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs `binary` with `args`, without DISPLAY or WAYLAND_DISPLAY, its output kept in `dir`.
Ran RunProgram(const std::string& binary, const std::vector<std::string>& args, const TempDir& dir) {
  // These strings own the bytes that the pointer array below refers to. The list is completed
  // before any pointer is taken, since a growing vector moves its strings and would leave earlier
  // pointers dangling.
  std::vector<std::string> env_texts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // The equals sign is part of the prefix, so a variable whose name merely begins with DISPLAY
    // is kept.
    if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")) env_texts.emplace_back(text);
  }
  std::vector<char*> env;
  for (auto& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  // By convention the first argument is the program itself; main looks for "check" in the second.
  std::vector<std::string> argv_texts{binary};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& text : argv_texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const std::string out_path = dir / "stdout", err_path = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened in the child as descriptors 1 and 2. Plain files cannot fill up and block the child as
  // an undrained pipe would, and O_TRUNC keeps an earlier, longer output from showing through.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, and on failure there is no child to wait for.
  if (spawned != 0) throw std::runtime_error("cannot run " + binary);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Ran ran;
  if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
  // Read only after the wait, when the child has written everything.
  ran.out = testsupport::ReadBytes(out_path);
  ran.err = testsupport::ReadBytes(err_path);
  return ran;
}

class CheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "lang");
    WriteBytes(dir_ / "lang/en_US.js", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n");
    // Here title stands only in a comment, which is no member, so the file has one gap.
    WriteBytes(dir_ / "lang/de_DE.js", "export default {\ngreeting:'Hallo',\n// title\n}\n");
  }
  TempDir dir_;
};

TEST_F(CheckCommandTest, ExitsOneAndListsTheGapsWithoutADisplay) {
  const auto ran = RunProgram(KELDRANE_BINARY, {"check", dir_ / "lang"}, dir_);
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.out, "de_DE.js: 1 missing\n  title\nen_US.js: complete\n");
  EXPECT_EQ(ran.err, "");

  // The gap sets the same exit status in both forms. A missing key appears twice in the JSON: as
  // path text, and as a list of its segments.
  const auto json = RunProgram(KELDRANE_BINARY, {"check", "--json", dir_ / "lang"}, dir_);
  EXPECT_EQ(json.status, 1) << json.err;
  EXPECT_EQ(json.out,
            R"({"keys":2,"source":"en_US.js","files":[)"
            R"({"name":"de_DE.js","read":"object","missing":["title"],"missingPaths":[["title"]],"findings":[]},)"
            R"({"name":"en_US.js","read":"object","missing":[],"missingPaths":[],"findings":[]}],"others":[]})"
            "\n");
}

// A write that the last run decided but did not finish is finished before the check reads the
// files, and the check says so.
TEST_F(CheckCommandTest, FinishesAnInterruptedWriteFirstAndSaysSo) {
  const std::string state = dir_ / "state", file = dir_ / "lang/de_DE.js";
  const std::string old_bytes = testsupport::ReadBytes(file);
  const std::string new_bytes = "export default {\ngreeting:'Hallo',\ntitle:'Titel',\n}\n";
  {
    // The journal lies where the child will look for it: under keldrane/journal in the folder that
    // XDG_STATE_HOME names.
    auto journal = functions::WriteJournal::Begin(state + "/keldrane/journal", {{file, file, old_bytes, new_bytes, false}});
    ASSERT_TRUE(journal.has_value()) << journal.error().error.text;
    ASSERT_TRUE(journal->Commit().has_value());
  }  // the writer dies before de_DE.js changes
  // Set before the run, because RunProgram copies the environment when it is called.
  testsupport::ScopedEnv env("XDG_STATE_HOME", state);
  const auto ran = RunProgram(KELDRANE_BINARY, {"check", dir_ / "lang"}, dir_);
  // Status 0 proves the order: had the check read the old bytes first, title would be missing and
  // the status 1.
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "de_DE.js: complete\nen_US.js: complete\n");
  EXPECT_EQ(ran.err, "keldrane: an interrupted write of 1 file was finished (put right: " + file + ")\n");
  EXPECT_EQ(testsupport::ReadBytes(file), new_bytes);
  EXPECT_TRUE(testsupport::Names(state + "/keldrane/journal").empty());
}

TEST_F(CheckCommandTest, ExitsZeroWhenNoFileLacksAKey) {
  WriteBytes(dir_ / "lang/de_DE.js", "export default {\ngreeting:'Hallo',\ntitle:'Titel',\n}\n");
  const auto ran = RunProgram(KELDRANE_BINARY, {"check", dir_ / "lang"}, dir_);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "de_DE.js: complete\nen_US.js: complete\n");
}

// With --json a CI step always gets an object to keep, also when there is no report.
TEST_F(CheckCommandTest, ExitsTwoWithOneLineOnStandardErrorWhenTheFolderOrSourceCannotBeRead) {
  const std::string missing = dir_ / "nowhere";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"check", "--json", missing}, "open " + missing + ": no such file or directory"},
      {{"check", "--json", "--source", "fr_FR", dir_ / "lang"}, "the folder holds no fr_FR language file"},
  };
  for (const auto& [args, reason] : cases) {
    const auto ran = RunProgram(KELDRANE_BINARY, args, dir_);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "{\"error\":\"" + reason + "\"}\n");
    // Only the end is compared, so the words before the reason may vary; the count below still
    // holds the message to a single line.
    EXPECT_TRUE(ran.err.ends_with(" " + reason + "\n")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }

  // Without --json the same failure leaves standard output empty. With no --source given, the
  // reason names the three default codes.
  std::filesystem::remove(dir_ / "lang/en_US.js");
  const auto no_source = RunProgram(KELDRANE_BINARY, {"check", dir_ / "lang"}, dir_);
  EXPECT_EQ(no_source.status, 2);
  EXPECT_EQ(no_source.out, "");
  EXPECT_TRUE(no_source.err.ends_with(" the folder holds no en_US, en-US or en language file\n")) << no_source.err;

  const auto usage = RunProgram(KELDRANE_BINARY, {"check"}, dir_);
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "usage: keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER\n");
}

// The check needs nothing of the window: a copy of the program without the window's module
// beside it still checks, and only opening the window fails.
TEST_F(CheckCommandTest, NeedsNothingOfTheWindow) {
  const std::string alone = dir_ / "keldrane";
  std::filesystem::copy_file(KELDRANE_BINARY, alone);
  const auto ran = RunProgram(alone, {"check", dir_ / "lang"}, dir_);
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.out, "de_DE.js: 1 missing\n  title\nen_US.js: complete\n");

  // No arguments means opening the window, so main gets as far as loading the module, and its
  // error names the file it could not load.
  const auto window = RunProgram(alone, {}, dir_);
  EXPECT_EQ(window.status, 1);
  EXPECT_TRUE(window.err.starts_with("Error: ")) << window.err;
  EXPECT_NE(window.err.find("libkeldrane_window.so"), std::string::npos) << window.err;
}

// The program's options are answered by the entry alone, with no display and no window
// module: a copy of the program without the module beside it answers them.
TEST_F(CheckCommandTest, OptionsAnswerWithoutTheWindow) {
  const std::string alone = dir_ / "keldrane";
  std::filesystem::copy_file(KELDRANE_BINARY, alone);

  const auto help = RunProgram(alone, {"--help"}, dir_);
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_TRUE(help.out.starts_with("usage: keldrane [FOLDER]\n")) << help.out;
  EXPECT_EQ(help.err, "");

  const auto version = RunProgram(alone, {"--version"}, dir_);
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, "keldrane " KELDRANE_VERSION "\n");

  // An unknown option and a second folder: both are mistakes in the command line, answered with
  // status 2 and the usage on standard error, whereas --help prints to standard output.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--bogus"}, {"/a", "/b"}}) {
    const auto ran = RunProgram(alone, wrong, dir_);
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with("keldrane: ")) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("usage: keldrane [FOLDER]\n       keldrane check [--json] [--source CODE] [--fail-on KINDS] FOLDER\n"
                                  "       keldrane --help | --version\n"))
        << ran.err;
  }
}

}  // namespace
