#include "functions/recent_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>

#include "functions/test_support.hpp"

namespace {

using Folders = std::vector<std::string>;
using testsupport::TempDir;

Folders Numbered(int from, int to) {
  Folders folders;
  for (int i = from; i <= to; ++i) folders.push_back("/f" + std::to_string(i));
  return folders;
}

TEST(RecentFoldersTest, NewestFirstWithoutDuplicatesAndTenAtMost) {
  Folders folders;
  folders = functions::WithRecentFolder(folders, "/a");
  folders = functions::WithRecentFolder(folders, "/b");
  EXPECT_EQ(folders, (Folders{"/b", "/a"}));
  // A folder loaded again moves to the front instead of appearing twice.
  folders = functions::WithRecentFolder(folders, "/a");
  EXPECT_EQ(folders, (Folders{"/a", "/b"}));

  // The eleventh folder pushes out the one loaded longest ago.
  folders = Numbered(1, 10);
  folders = functions::WithRecentFolder(folders, "/new");
  Folders expected = Numbered(1, 9);
  expected.insert(expected.begin(), "/new");
  EXPECT_EQ(folders, expected);
  // One already listed is moved, so nothing is pushed out.
  EXPECT_EQ(functions::WithRecentFolder(Numbered(1, 10), "/f10"),
            (Folders{"/f10", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8", "/f9"}));
}

TEST(RecentFoldersTest, RemovingTakesOutOnlyThatFolder) {
  EXPECT_EQ(functions::WithoutFolder({"/a", "/b", "/c"}, "/b"), (Folders{"/a", "/c"}));
  EXPECT_EQ(functions::WithoutFolder({"/a", "/b"}, "/nowhere"), (Folders{"/a", "/b"}));
  EXPECT_EQ(functions::WithoutFolder({"/a"}, "/a"), Folders{});
}

TEST(RecentFoldersTest, TextRoundTripsFoldersOfAnyCharacters) {
  const Folders folders{"/web/\"quoted\"", "/web/back\\slash", "/web/Übersetzungen", "/web/tab\there"};
  const std::string text = functions::RecentFoldersText(folders);
  EXPECT_EQ(functions::ParseRecentFolders(text), folders);
  EXPECT_EQ(functions::RecentFoldersText({"/a", "/b"}), "{\"folders\":[\"/a\",\"/b\"]}\n");
  // A path that JSON could only carry altered is not written at all.
  EXPECT_EQ(functions::RecentFoldersText({"/bad\xff", "/good"}), "{\"folders\":[\"/good\"]}\n");
}

TEST(RecentFoldersTest, DamagedTextReadsAsNoFoldersOrTheSoundOnes) {
  const std::pair<const char*, Folders> cases[] = {
      {"", {}},
      {"not json", {}},
      {"{\"folders\":[\"/a\"", {}},  // cut short
      {"[\"/a\"]", {}},
      {"{\"folders\":\"/a\"}", {}},
      {"{\"others\":[\"/a\"]}", {}},
      {"{\"folders\":[[\"/a\"]]}", {}},  // nested deeper than the form allows
      {"{\"folders\":[1,null,\"\",\"relative\",\"/a\",\"/a\",\"/b\"]}", {"/a", "/b"}},
  };
  for (const auto& [text, folders] : cases) EXPECT_EQ(functions::ParseRecentFolders(text), folders) << text;

  std::string many = "{\"folders\":[";
  for (int i = 1; i <= 12; ++i) many += (i > 1 ? ",\"/f" : "\"/f") + std::to_string(i) + "\"";
  many += "]}";
  EXPECT_EQ(functions::ParseRecentFolders(many), Numbered(1, 10));
}

TEST(RecentFoldersTest, FileIsWrittenWithItsFoldersAndReadBack) {
  TempDir dir;
  const std::string file = dir / "state/keldrane/recent.json";
  EXPECT_EQ(functions::ReadRecentFolders(file), Folders{});  // missing

  ASSERT_TRUE(functions::WriteRecentFolders(file, {"/b", "/a"}).has_value());
  EXPECT_EQ(functions::ReadRecentFolders(file), (Folders{"/b", "/a"}));
  EXPECT_EQ(testsupport::ModeOf(dir / "state/keldrane"), 0700u);
  EXPECT_EQ(testsupport::ModeOf(file), 0600u & ~testsupport::CurrentUmask());

  // A damaged file is read as empty, and the next write replaces it whole.
  testsupport::WriteBytes(file, "{\"folders\":[\"/b\",");
  EXPECT_EQ(functions::ReadRecentFolders(file), Folders{});
  ASSERT_TRUE(functions::WriteRecentFolders(file, {"/c"}).has_value());
  EXPECT_EQ(testsupport::ReadBytes(file), "{\"folders\":[\"/c\"]}\n");
  // No leftovers beside it from the atomic write.
  EXPECT_EQ(testsupport::Names(dir / "state/keldrane"), Folders{"recent.json"});
}

TEST(RecentFoldersTest, ALinkInThePlaceOfTheListIsNotWrittenThrough) {
  TempDir dir;
  const std::string file = dir / "recent.json";
  testsupport::WriteBytes(dir / "other.txt", "keep me\n");
  ASSERT_EQ(::symlink((dir / "other.txt").c_str(), file.c_str()), 0);
  const auto written = functions::WriteRecentFolders(file, {"/a"});
  ASSERT_FALSE(written.has_value());
  EXPECT_TRUE(written.error().text.starts_with("write " + file + ": a symbolic link")) << written.error().text;
  EXPECT_EQ(testsupport::ReadBytes(dir / "other.txt"), "keep me\n");
}

TEST(RecentFoldersTest, UnreadableFileReadsAsEmpty) {
  TempDir dir;
  std::filesystem::create_directory(dir / "recent.json");  // a folder in its place
  EXPECT_EQ(functions::ReadRecentFolders(dir / "recent.json"), Folders{});
  EXPECT_FALSE(functions::WriteRecentFolders(dir / "recent.json", {"/a"}).has_value());
}

using Sources = std::map<std::string, std::string>;

TEST(RecentSourcesTest, EachFolderKeepsTheSourceChosenThereWhileListed) {
  functions::RecentList list;
  list = functions::WithRecentFolder(list, "/a", "de_DE.js");
  list = functions::WithRecentFolder(list, "/b", "");
  EXPECT_EQ(list.folders, (Folders{"/b", "/a"}));
  EXPECT_EQ(list.sources, (Sources{{"/a", "de_DE.js"}}));
  // Loaded again without a choice, a folder keeps its source; a new choice replaces it.
  list = functions::WithRecentFolder(list, "/a", "");
  EXPECT_EQ(list.sources, (Sources{{"/a", "de_DE.js"}}));
  list = functions::WithRecentFolder(list, "/a", "en.json");
  EXPECT_EQ(list.sources, (Sources{{"/a", "en.json"}}));
  EXPECT_EQ(list.folders, (Folders{"/a", "/b"}));
  // A folder pushed off the list takes its source with it.
  for (int i = 1; i <= 10; ++i) list = functions::WithRecentFolder(list, "/f" + std::to_string(i), "");
  Folders newest_first = Numbered(1, 10);
  std::reverse(newest_first.begin(), newest_first.end());
  EXPECT_EQ(list.folders, newest_first);
  EXPECT_EQ(list.sources, Sources{});
}

TEST(RecentSourcesTest, TextKeepsSourcesAndOlderTextsStillRead) {
  const functions::RecentList list{{"/web/b", "/web/a"}, {{"/web/a", "de_DE.js"}, {"/web/b", "en-US.json"}}};
  const std::string text = functions::RecentListText(list);
  EXPECT_EQ(text, R"({"folders":["/web/b","/web/a"],"sources":{"/web/a":"de_DE.js","/web/b":"en-US.json"}})" "\n");
  const auto read = functions::ParseRecentList(text);
  EXPECT_EQ(read.folders, list.folders);
  EXPECT_EQ(read.sources, list.sources);
  // What earlier versions read of it: the folders.
  EXPECT_EQ(functions::ParseRecentFolders(text), list.folders);

  // What earlier versions wrote: folders only, and the same text is written for them still.
  const auto older = functions::ParseRecentList(R"({"folders":["/a","/b"]})");
  EXPECT_EQ(older.folders, (Folders{"/a", "/b"}));
  EXPECT_EQ(older.sources, Sources{});
  EXPECT_EQ(functions::RecentListText(older), "{\"folders\":[\"/a\",\"/b\"]}\n");
}

TEST(RecentSourcesTest, DamagedSourcesAreForgottenAndTheFoldersKept) {
  const std::pair<const char*, Sources> cases[] = {
      {R"({"folders":["/a"],"sources":"de_DE.js"})", {}},
      {R"({"folders":["/a"],"sources":["/a","de_DE.js"]})", {}},
      {R"({"folders":["/a"],"sources":{"/a":1,"/b":"de_DE.js"}})", {}},    // /b is not listed
      {R"({"folders":["/a","/b"],"sources":{"/a":"../x.js","/b":""}})", {}},
      {R"({"folders":["/a","/b"],"sources":{"/a":"sub/x.js","/b":"en.json"}})", {{"/b", "en.json"}}},
  };
  for (const auto& [text, sources] : cases) {
    const auto list = functions::ParseRecentList(text);
    EXPECT_FALSE(list.folders.empty()) << text;
    EXPECT_EQ(list.sources, sources) << text;
  }
  // Deeper than the form, the text is not ours at all, as for the folders.
  EXPECT_EQ(functions::ParseRecentList(R"({"folders":["/a"],"sources":{"/a":{"name":"de_DE.js"}}})").folders, Folders{});
  // A source that JSON could only carry altered is not written at all.
  EXPECT_EQ(functions::RecentListText({{"/a"}, {{"/a", "d\xff.js"}}}), "{\"folders\":[\"/a\"]}\n");
}

TEST(RecentSourcesTest, FileKeepsSourcesWhenOnlyTheFoldersAreWritten) {
  TempDir dir;
  const std::string file = dir / "state/keldrane/recent.json";
  EXPECT_EQ(functions::RememberedSource(file, "/a"), "");  // no file yet
  ASSERT_TRUE(functions::WriteRecentList(file, {{"/a", "/b"}, {{"/a", "de_DE.js"}, {"/b", "en.json"}}}).has_value());
  EXPECT_EQ(functions::RememberedSource(file, "/a"), "de_DE.js");
  EXPECT_EQ(functions::RememberedSource(file, "/c"), "");

  // Forgetting a folder writes the folders alone: the others keep their sources.
  ASSERT_TRUE(functions::WriteRecentFolders(file, {"/a"}).has_value());
  EXPECT_EQ(testsupport::ReadBytes(file), R"({"folders":["/a"],"sources":{"/a":"de_DE.js"}})" "\n");
  EXPECT_EQ(functions::RememberedSource(file, "/b"), "");

  // A file of the older form reads, and is written in the newer form once a source is chosen.
  testsupport::WriteBytes(file, "{\"folders\":[\"/b\",\"/a\"]}\n");
  const auto list = functions::WithRecentFolder(functions::ReadRecentList(file), "/a", "fr_FR.ts");
  ASSERT_TRUE(functions::WriteRecentList(file, list).has_value());
  EXPECT_EQ(testsupport::ReadBytes(file), R"({"folders":["/a","/b"],"sources":{"/a":"fr_FR.ts"}})" "\n");
  EXPECT_EQ(functions::ReadRecentFolders(file), (Folders{"/a", "/b"}));
}

// The file's inode: an atomic write puts a new file in the old one's place.
std::optional<ino_t> InodeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_ino;
}

TEST(RecentFoldersTest, RememberingRewritesTheFileOnlyWhenItsTextChanges) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no file yet
    std::string folder;
    std::string source;
    std::string after;
    bool written;
  };
  const std::string ab = "{\"folders\":[\"/a\",\"/b\"]}\n";
  const std::string a_de = R"({"folders":["/a"],"sources":{"/a":"de_DE.js"}})" "\n";
  const Case cases[] = {
      {"no file yet", std::nullopt, "/a", "", "{\"folders\":[\"/a\"]}\n", true},
      {"the folder in front again", ab, "/a", "", ab, false},
      {"another folder to the front", ab, "/b", "", "{\"folders\":[\"/b\",\"/a\"]}\n", true},
      {"a source newly chosen", ab, "/a", "de_DE.js", R"({"folders":["/a","/b"],"sources":{"/a":"de_DE.js"}})" "\n", true},
      {"no source keeps the one remembered", a_de, "/a", "", a_de, false},
      {"the same source again", a_de, "/a", "de_DE.js", a_de, false},
      {"another source", a_de, "/a", "fr_FR.js", R"({"folders":["/a"],"sources":{"/a":"fr_FR.js"}})" "\n", true},
      // Read as the same list, but not in the form written: it is written anew, as before.
      {"a duplicate", "{\"folders\":[\"/a\",\"/a\"]}\n", "/a", "", "{\"folders\":[\"/a\"]}\n", true},
      {"no final line end", "{\"folders\":[\"/a\"]}", "/a", "", "{\"folders\":[\"/a\"]}\n", true},
      {"damaged", "{\"folders\":[\"/a\",", "/a", "", "{\"folders\":[\"/a\"]}\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir / "state/keldrane/recent.json";
    if (c.before) {
      std::filesystem::create_directories(dir / "state/keldrane");
      testsupport::WriteBytes(file, *c.before);
    }
    const auto inode = InodeOf(file);
    ASSERT_TRUE(functions::RememberRecentFolder(file, c.folder, c.source).has_value());
    EXPECT_EQ(testsupport::ReadBytes(file), c.after);
    EXPECT_EQ(InodeOf(file) != inode, c.written);
  }
}

TEST(RecentFoldersTest, RememberingFailsWhereTheFileCannotBeWritten) {
  TempDir dir;
  std::filesystem::create_directory(dir / "recent.json");  // a folder in its place
  EXPECT_FALSE(functions::RememberRecentFolder(dir / "recent.json", "/a", "").has_value());
}

TEST(RecentFoldersKeeperTest, WritesInTheOrderHandedOverAsRememberingEachInTurnWould) {
  struct Step {
    std::string folder;
    std::string source;
  };
  const std::vector<Step> steps = {{"/a", ""}, {"/b", "de_DE.js"}, {"/a", ""}, {"/c", "en.json"}, {"/b", ""}, {"/a", "fr.js"}};
  TempDir dir;
  const std::string each_in_turn = dir / "in-turn/recent.json";
  for (const Step& step : steps) ASSERT_TRUE(functions::RememberRecentFolder(each_in_turn, step.folder, step.source));

  std::vector<std::string> failures;
  const auto failed = [&](const types::Error& error) { failures.push_back(error.text); };
  std::mutex list_mutex;
  const std::string kept = dir / "kept/recent.json";
  {
    functions::RecentFoldersKeeper keeper(list_mutex, failed);
    keeper.Settle();  // nothing handed over yet
    for (const Step& step : steps) keeper.Remember(kept, step.folder, step.source);
    keeper.Settle();
    EXPECT_EQ(testsupport::ReadBytes(kept), testsupport::ReadBytes(each_in_turn));
    // Handed over just before the keeper goes: still written.
    keeper.Remember(kept, "/d", "");
  }
  EXPECT_EQ(functions::ReadRecentFolders(kept), (Folders{"/d", "/a", "/b", "/c"}));
  EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST(RecentFoldersKeeperTest, AWriteThatFailsIsToldAndTheNextStillMade) {
  TempDir dir;
  std::filesystem::create_directory(dir / "blocked.json");  // a folder in the file's place
  std::vector<std::string> failures;
  std::mutex list_mutex;
  functions::RecentFoldersKeeper keeper(list_mutex, [&](const types::Error& error) { failures.push_back(error.text); });
  keeper.Remember(dir / "blocked.json", "/a", "");
  keeper.Remember(dir / "recent.json", "/b", "");
  keeper.Settle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find(dir / "blocked.json"), std::string::npos) << failures[0];
  EXPECT_EQ(functions::ReadRecentFolders(dir / "recent.json"), Folders{"/b"});
}

TEST(RecentFoldersTest, FileIsUnderXdgStateHomeOrHomesLocalState) {
  {
    testsupport::ScopedEnv state("XDG_STATE_HOME", "/xdg/state/");
    testsupport::ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(functions::RecentFoldersFile().value(), "/xdg/state/keldrane/recent.json");
  }
  // Unset, empty or relative: the default under HOME.
  for (std::optional<std::string> state : {std::optional<std::string>{}, std::optional<std::string>{""},
                                           std::optional<std::string>{"relative/state"}}) {
    testsupport::ScopedEnv xdg("XDG_STATE_HOME", state);
    testsupport::ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(functions::RecentFoldersFile().value(), "/home/u/.local/state/keldrane/recent.json");
  }
  testsupport::ScopedEnv xdg("XDG_STATE_HOME", std::nullopt);
  testsupport::ScopedEnv home("HOME", std::nullopt);
  auto nowhere = functions::RecentFoldersFile();
  ASSERT_FALSE(nowhere.has_value());
  EXPECT_EQ(nowhere.error().text, "HOME is not set");
}

}  // namespace
