#include "functions/write_journal.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "functions/checksum.hpp"
#include "functions/file_set.hpp"
#include "functions/language_file.hpp"
#include "functions/temporary_names.hpp"
#include "functions/test_support.hpp"

namespace {

using functions::JournalFile;
using functions::WriteJournal;
using testsupport::Names;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using namespace std::string_literals;

const std::string kOld0 = "export default {\n  a: 'A',\n}\n";
const std::string kNew0 = "export default {\n  a: 'A',\n  b: 'B',\n}\n";
const std::string kOld1 = "export default {\n  a: 'Ä',\n}\n";
const std::string kNew1 = "export default {\n  a: 'Ä',\n  b: 'ß',\n}\n";

// What a rewrite in place leaves when cut short after `written` bytes of the new content.
std::string Torn(const std::string& old_bytes, const std::string& new_bytes, std::size_t written) {
  std::string bytes = new_bytes.substr(0, written);
  if (old_bytes.size() > written) bytes += old_bytes.substr(written);
  return bytes;
}

enum class Decision { kNone, kCommitted, kAbandoned };

struct Case {
  const char* what;
  Decision decision;
  // The files' bytes when the process died, given the old and the new bytes of each.
  std::string (*left0)(const std::string& old_bytes, const std::string& new_bytes);
  std::string (*left1)(const std::string& old_bytes, const std::string& new_bytes);
  bool in_place;  // file 1 is rewritten in place: the journal keeps its old bytes
  bool finished;
  std::vector<std::string> put_right;
  std::string expected0, expected1;  // "old", "new" or "other"
  bool journal_stays;
};

std::string AsOld(const std::string& o, const std::string&) { return o; }
std::string AsNew(const std::string&, const std::string& n) { return n; }
std::string HalfWay(const std::string& o, const std::string& n) { return Torn(o, n, n.size() - 4); }
std::string Other(const std::string&, const std::string&) { return "export default {\n  z: 'someone else',\n}\n"; }

TEST(WriteJournalTest, RecoveryMakesEveryFileOldOrNewByTheDecision) {
  const std::vector<Case> cases = {
      {"not decided, nothing touched", Decision::kNone, AsOld, AsOld, false, false, {}, "old", "old", false},
      {"decided, nothing touched yet", Decision::kCommitted, AsOld, AsOld, false, true, {"0"s, "1"s}, "new", "new", false},
      {"decided, one file renamed in", Decision::kCommitted, AsNew, AsOld, false, true, {"1"}, "new", "new", false},
      {"decided, a rewrite in place torn", Decision::kCommitted, AsNew, HalfWay, true, true, {"1"}, "new", "new", false},
      {"decided, every file in place", Decision::kCommitted, AsNew, AsNew, true, true, {}, "new", "new", false},
      {"taken back after a failure half way", Decision::kAbandoned, AsNew, HalfWay, true, false, {"0"s, "1"s}, "old", "old", false},
      {"a file changed by someone else since", Decision::kCommitted, AsNew, Other, false, true, {}, "new", "other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = dir / "journal";
    const std::string file0 = dir / "a.js", file1 = dir / "b.js";
    WriteBytes(file0, kOld0);
    WriteBytes(file1, kOld1);
    {
      auto journal = WriteJournal::Begin(root, {JournalFile{file0, "0", kOld0, kNew0, false},
                                                JournalFile{file1, "1", kOld1, kNew1, c.in_place}});
      ASSERT_TRUE(journal.has_value()) << journal.error().error.text;
      if (c.decision != Decision::kNone) {
        ASSERT_TRUE(journal->Commit().has_value());
      }
      if (c.decision == Decision::kAbandoned) {
        ASSERT_TRUE(journal->Abandon({{0, kOld0}, {1, kOld1}}).has_value());
      }
      WriteBytes(file0, c.left0(kOld0, kNew0));
      WriteBytes(file1, c.left1(kOld1, kNew1));
      // A living write is left alone.
      EXPECT_TRUE(functions::RecoverWrites(root).empty());
    }  // the process dies: the lock goes, the journal stays

    const auto recovered = functions::RecoverWrites(root);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].finished, c.finished);
    EXPECT_EQ(recovered[0].files, c.put_right);
    auto expect = [](const std::string& file, const std::string& which, const std::string& o, const std::string& n) {
      const std::string wanted = which == "old" ? o : which == "new" ? n : Other(o, n);
      EXPECT_EQ(ReadBytes(file), wanted) << file;
    };
    expect(file0, c.expected0, kOld0, kNew0);
    expect(file1, c.expected1, kOld1, kNew1);
    if (c.journal_stays) {
      EXPECT_EQ(recovered[0].faults, std::vector<std::string>{"1 has changed since; left as it is"});
      EXPECT_EQ(Names(root).size(), 1u);
    } else {
      EXPECT_TRUE(recovered[0].faults.empty()) << functions::RecoveredText(recovered[0]);
      EXPECT_TRUE(Names(root).empty());
    }
  }
}

TEST(WriteJournalTest, RecoveryTellsWhatItDid) {
  functions::Recovered finished{true, 3, {"/p/de_DE.js"}, {}};
  EXPECT_EQ(functions::RecoveredText(finished), "an interrupted write of 3 files was finished (put right: /p/de_DE.js)");
  functions::Recovered untouched{false, 1, {}, {"/p/x.js has changed since; left as it is"}};
  EXPECT_EQ(functions::RecoveredText(untouched),
            "an interrupted write of 1 file was taken back (no file had changed); left: /p/x.js has changed since; left as it is");
}

// What lies beside file 1 under its staged name when the process died.
enum class StagedLeft { kWhole, kMissing, kAltered };

struct StagedCase {
  const char* what;
  Decision decision;
  bool renamed0;  // file 0 had its new content renamed in already
  StagedLeft staged1;
  bool finished;
  std::vector<std::string> put_right;
  std::string expected0, expected1;  // "old" or "new"
  std::string fault;                 // "" when recovery settles every file
};

// A write whose new contents were staged beside the files under names of ours, which the journal
// records instead of keeping the bytes: recovery renames them in for a decided write and
// removes them for one that was not, and never renames in content that is not whole.
TEST(WriteJournalTest, StagedContentIsRenamedInOrRemovedByTheDecision) {
  const std::string kMissingOrDamaged = "1: its new content beside it is missing or damaged; left as it is";
  const std::vector<StagedCase> cases = {
      {"staged, not decided", Decision::kNone, false, StagedLeft::kWhole, false, {}, "old", "old", ""},
      {"decided, before any rename", Decision::kCommitted, false, StagedLeft::kWhole, true, {"0"s, "1"s}, "new", "new", ""},
      {"decided, one file renamed in", Decision::kCommitted, true, StagedLeft::kWhole, true, {"1"}, "new", "new", ""},
      {"decided, a staged content gone", Decision::kCommitted, false, StagedLeft::kMissing, true, {"0"}, "new", "old",
       kMissingOrDamaged},
      {"decided, a staged content altered", Decision::kCommitted, true, StagedLeft::kAltered, true, {}, "new", "old",
       kMissingOrDamaged},
      {"taken back after one rename", Decision::kAbandoned, true, StagedLeft::kWhole, false, {"0"}, "old", "old", ""},
  };
  for (const StagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string root = dir / "journal", folder = dir / "lang";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string file0 = folder + "/a.js", file1 = folder + "/b.js";
    const std::string staged0 = folder + "/" + *functions::TemporaryName(file0, "a.js");
    const std::string staged1 = folder + "/" + *functions::TemporaryName(file1, "b.js");
    WriteBytes(file0, kOld0);
    WriteBytes(file1, kOld1);
    WriteBytes(staged0, kNew0);
    WriteBytes(staged1, kNew1);
    {
      auto journal = WriteJournal::Begin(root, {JournalFile{file0, "0", kOld0, kNew0, false, staged0},
                                                JournalFile{file1, "1", kOld1, kNew1, false, staged1}});
      ASSERT_TRUE(journal.has_value()) << journal.error().error.text;
      // The journal names the staged contents; it keeps no second copy of their bytes.
      EXPECT_EQ(Names(journal->folder()), std::vector<std::string>{"manifest.json"});
      if (c.decision != Decision::kNone) {
        ASSERT_TRUE(journal->Commit().has_value());
      }
      if (c.renamed0) {
        ASSERT_EQ(::rename(staged0.c_str(), file0.c_str()), 0);
      }
      if (c.decision == Decision::kAbandoned) {
        ASSERT_TRUE(journal->Abandon({{0, kOld0}}).has_value());
      }
      if (c.staged1 == StagedLeft::kMissing) {
        ASSERT_EQ(::unlink(staged1.c_str()), 0);
      }
      if (c.staged1 == StagedLeft::kAltered) WriteBytes(staged1, kNew1.substr(0, kNew1.size() - 3));
      EXPECT_TRUE(functions::RecoverWrites(root).empty());
    }  // the process dies

    const auto recovered = functions::RecoverWrites(root);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].finished, c.finished);
    EXPECT_EQ(recovered[0].files, c.put_right);
    EXPECT_EQ(ReadBytes(file0), c.expected0 == "old" ? kOld0 : kNew0);
    EXPECT_EQ(ReadBytes(file1), c.expected1 == "old" ? kOld1 : kNew1);
    if (c.fault.empty()) {
      EXPECT_TRUE(recovered[0].faults.empty()) << functions::RecoveredText(recovered[0]);
      EXPECT_TRUE(Names(root).empty());
      // Every staged content went: renamed in, or removed with the write taken back.
      EXPECT_EQ(Names(folder), (std::vector<std::string>{"a.js", "b.js"}));
    } else {
      EXPECT_EQ(recovered[0].faults, std::vector<std::string>{c.fault});
      EXPECT_EQ(Names(root).size(), 1u);
    }
  }
}

// A journal may name only new content of ours beside its own file: recovery renames in nor
// removes nothing else, whatever the manifest says.
TEST(WriteJournalTest, StagedContentElsewhereIsNeitherRenamedNorRemoved) {
  TempDir dir;
  const std::string root = dir / "journal", file = dir / "a.js";
  const std::vector<std::string> elsewhere = {dir / "other.js", dir / ("." + std::string("b.js") + ".tmp-0123456789abcdef")};
  for (const std::string& staged : elsewhere) {
    SCOPED_TRACE(staged);
    WriteBytes(file, kOld0);
    WriteBytes(staged, kNew0);
    {
      auto journal = WriteJournal::Begin(root, {JournalFile{file, "0", kOld0, kNew0, false, staged}});
      ASSERT_TRUE(journal.has_value());
      ASSERT_TRUE(journal->Commit().has_value());
    }
    const auto recovered = functions::RecoverWrites(root);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].faults, std::vector<std::string>{"0: the journal names no new content of ours beside it"});
    EXPECT_EQ(ReadBytes(file), kOld0);
    EXPECT_EQ(ReadBytes(staged), kNew0);
    std::filesystem::remove_all(root);
  }
}

// A journal in the form written before staged contents were named (no version; every file's new
// bytes in `new`), as a process of that form leaves it when it dies, is still recovered.
TEST(WriteJournalTest, JournalOfTheEarlierFormIsStillRecovered) {
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "not committed");
    TempDir dir;
    const std::string root = dir / "journal", folder = root + "/write-abc123";
    const std::string file0 = dir / "a.js", file1 = dir / "b.js";
    std::filesystem::create_directories(folder);
    WriteBytes(file0, kNew0);  // renamed in before the death
    WriteBytes(file1, kOld1);
    const auto entry = [](const std::string& path, const std::string& shown, const std::string& before,
                          const std::string& after, std::size_t offset) {
      return "{\"path\":\"" + path + "\",\"shown\":\"" + shown + "\",\"old_size\":" + std::to_string(before.size()) +
             ",\"old_sum\":" + std::to_string(functions::Checksum(before)) + ",\"new_offset\":" + std::to_string(offset) +
             ",\"new_size\":" + std::to_string(after.size()) + ",\"new_sum\":" + std::to_string(functions::Checksum(after)) +
             "}";
    };
    WriteBytes(folder + "/manifest.json", "{\"files\":[" + entry(file0, "0", kOld0, kNew0, 0) + "," +
                                              entry(file1, "1", kOld1, kNew1, kNew0.size()) + "]}");
    WriteBytes(folder + "/new", kNew0 + kNew1);
    if (committed) {
      WriteBytes(folder + "/committed", "");
    } else {
      WriteBytes(folder + "/old-0", kOld0);  // kept as a write taken back keeps them
    }

    const auto recovered = functions::RecoverWrites(root);
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].finished, committed);
    EXPECT_TRUE(recovered[0].faults.empty()) << functions::RecoveredText(recovered[0]);
    EXPECT_EQ(recovered[0].files, std::vector<std::string>{committed ? "1" : "0"});
    EXPECT_EQ(ReadBytes(file0), committed ? kNew0 : kOld0);
    EXPECT_EQ(ReadBytes(file1), committed ? kNew1 : kOld1);
    EXPECT_TRUE(Names(root).empty());
  }
}

TEST(WriteJournalTest, ChecksumTellsContentsApart) {
  const std::vector<std::string> contents = {"", std::string(1, '\0'), std::string(8, '\0'), std::string(9, '\0'),
                                             "export default {}", "export default {}\n", kOld0, kNew0};
  for (std::size_t i = 0; i < contents.size(); ++i) {
    for (std::size_t j = i + 1; j < contents.size(); ++j) {
      EXPECT_NE(functions::Checksum(contents[i]), functions::Checksum(contents[j])) << i << " " << j;
    }
  }
}

// A set write leaves no journal behind; one that cannot keep its journal is refused whole.
TEST(WriteJournalTest, SetWritesKeepTheirJournalOnlyWhileTheyRun) {
  TempDir dir;
  const std::string state = dir / "state";
  const std::string file = dir / "de_DE.js";
  WriteBytes(file, kOld0);
  {
    testsupport::ScopedEnv env("XDG_STATE_HOME", state);
    auto set = functions::LockedSet::Open({file});
    ASSERT_TRUE(set.has_value());
    ASSERT_TRUE(std::move(*set).Replace({kNew0}).has_value());
    EXPECT_EQ(ReadBytes(file), kNew0);
    EXPECT_TRUE(Names(state + "/keldrane/journal").empty());
  }
  {
    // The state folder's place is taken by a file: no journal can be made there.
    WriteBytes(dir / "blocked", "");
    testsupport::ScopedEnv env("XDG_STATE_HOME", dir / "blocked");
    auto set = functions::LockedSet::Open({file});
    ASSERT_TRUE(set.has_value());
    auto written = std::move(*set).Replace({kOld0});
    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(written.error().error.text.starts_with("mkdir " + dir / "blocked")) << written.error().error.text;
    EXPECT_EQ(ReadBytes(file), kNew0);
  }
}

// The files of one write at version `v`: each holds the keys k0 … k<v>.
std::string Version(int v, const std::string& language) {
  std::string text = "export default {\n";
  for (int k = 0; k <= v; ++k) text += "  k" + std::to_string(k) + ": '" + language + std::to_string(k) + "',\n";
  return text + "}\n";
}

// The version a file holds, or nullopt when it is not one of them.
std::optional<int> VersionOf(const std::string& bytes, const std::string& language) {
  auto file = functions::LanguageFile::Read(bytes, functions::FileSyntax::kJavaScript);
  if (!file) return std::nullopt;
  for (int v = 0; v < 100000; ++v) {
    const std::string expected = Version(v, language);
    if (expected.size() > bytes.size()) break;
    if (expected == bytes) return v;
  }
  return std::nullopt;
}

int KillRounds() {
  const char* rounds = std::getenv("KELDRANE_KILL_ROUNDS");
  return rounds != nullptr ? std::atoi(rounds) : 15;
}

// A writer killed at a random moment, over and over; after each kill the next start's recovery
// runs, and every file must then hold the same version, read as one object, with no journal
// and no copy left. `linked` gives every file a second name, so that it is rewritten in place.
void KillLoop(bool linked) {
  TempDir dir;
  const std::string state = dir / "state", root = state + "/keldrane/journal", folder = dir / "lang";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
  testsupport::ScopedEnv env("XDG_STATE_HOME", state);
  testsupport::ScopedEnv tmp("TMPDIR", dir.path());
  const std::vector<std::string> languages = {"de", "en", "fr", "it", "ja", "pt"};
  std::vector<std::string> paths;
  for (const auto& language : languages) {
    paths.push_back(folder + "/" + language + ".js");
    WriteBytes(paths.back(), Version(0, language));
    if (linked) {
      ASSERT_EQ(::link(paths.back().c_str(), (dir / (language + ".link")).c_str()), 0);
    }
  }
  std::mt19937 random(20261215);  // varies where the kill lands, the same way every run
  int version = 0;
  const int rounds = KillRounds();
  for (int round = 0; round < rounds; ++round) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(progress[0]);
      for (int v = version + 1;; ++v) {
        auto set = functions::LockedSet::Open(paths);
        if (!set) ::_exit(2);
        std::vector<std::string> contents;
        // Every other write takes one file only, as an edit does.
        const std::size_t count = v % 2 == 0 ? languages.size() : 1;
        for (std::size_t i = 0; i < languages.size(); ++i) {
          contents.push_back(i < count ? Version(v, languages[i]) : set->bytes(i));
        }
        if (!std::move(*set).Replace(contents)) ::_exit(3);
        if (::write(progress[1], "+", 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    char done;
    ASSERT_EQ(::read(progress[0], &done, 1), 1) << "the writer failed in round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;

    for (const auto& recovered : functions::RecoverWrites(root)) {
      EXPECT_TRUE(recovered.faults.empty()) << functions::RecoveredText(recovered);
    }
    // One write changes every file or only the first: the others then keep an older version.
    std::optional<int> first = VersionOf(ReadBytes(paths[0]), languages[0]);
    ASSERT_TRUE(first.has_value()) << "round " << round << ": " << ReadBytes(paths[0]);
    for (std::size_t i = 1; i < paths.size(); ++i) {
      const auto v = VersionOf(ReadBytes(paths[i]), languages[i]);
      ASSERT_TRUE(v.has_value()) << "round " << round << ", " << paths[i] << ": " << ReadBytes(paths[i]);
      EXPECT_EQ(*v, *first % 2 == 0 ? *first : *first - 1) << "round " << round << ", " << paths[i];
    }
    version = *first;
    EXPECT_TRUE(Names(root).empty()) << "round " << round;
    for (const auto& name : Names(folder)) EXPECT_EQ(name.find(".keep-"), std::string::npos) << name;
    for (const auto& name : Names(dir.path())) EXPECT_EQ(name.find(".keep-"), std::string::npos) << name;
  }
  EXPECT_GT(version, 0) << "no write finished in " << rounds << " rounds";
}

TEST(WriteJournalKillTest, KilledWritesByRenameAreWholeAfterRecovery) { KillLoop(/*linked=*/false); }
TEST(WriteJournalKillTest, KilledRewritesInPlaceAreWholeAfterRecovery) { KillLoop(/*linked=*/true); }

}  // namespace
