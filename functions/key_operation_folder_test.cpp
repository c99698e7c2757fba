/*
 * Checks previewing and writing a key operation against real files in a temporary folder with
 * three language files and a README. A test previews, passes the token from that preview to
 * PreviewedFiles or WriteKeyOperation, and compares the folder's contents before and after. Tests
 * of a refusal expect its message and an unchanged folder. No write here is given kept work, so
 * each one that gets that far runs the operation again on the bytes it read. The tests that loop
 * over a table refill the same folder for each case.
 */
#include "functions/key_operation_folder.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "functions/test_support.hpp"

namespace functions {
namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Empty text gives the empty path without parsing; other text has to parse, since the result is
// unwrapped unchecked.
KeyPath Path(std::string_view text) { return text.empty() ? KeyPath{} : ParsePathText(text).value(); }

// No fixture file has a `page` section, so this rename has to create one as well as take the title
// out of `home`.
const KeyOperation kRenameTitle{KeyOperationKind::kRename, {Path("home.title")}, Path("page.title")};

const std::string kEnglish = "export default {\n  home: {\n    title: 'Home',\n    sub: 'Sub',\n  },\n};\n";
const std::string kGerman = "{\n  \"home\": {\n    \"title\": \"Start\",\n    \"sub\": \"Unter\"\n  }\n}\n";
// Lacks `title` on purpose: a rename of home.title leaves this file alone, yet it still takes part
// in the checks for taken paths, changed bytes and access.
const std::string kFrench = "export default {\n  home: {\n    sub: 'Sous',\n  },\n};\n";

class KeyOperationFolderTest : public testing::Test {
 protected:
  // Also called by hand at the start of each table case. It rewrites these four files but removes
  // nothing else, so a case that adds a file under another name has to delete it itself.
  void SetUp() override {
    WriteBytes(folder_ / "en_US.js", kEnglish);
    WriteBytes(folder_ / "de_DE.json", kGerman);
    WriteBytes(folder_ / "fr_FR.js", kFrench);
    WriteBytes(folder_ / "README.md", "not a language\n");
  }
  // Keyed by name, so one comparison covers which files are there as well as their bytes, the
  // README included.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> out;
    for (const auto& name : testsupport::Names(folder_.path())) out[name] = ReadBytes(folder_ / name);
    return out;
  }
  // A failed preview is reported but does not end the test; the empty token returned then is one
  // the write refuses as not previewed.
  std::string Previewed(const KeyOperation& operation) {
    auto preview = PreviewKeyOperation(folder_.path(), operation);
    EXPECT_TRUE(preview) << preview.error().text;
    return preview ? preview->previewed : "";
  }

  // Declared before `state_env_`, whose initializer reads its path; members are destroyed in
  // reverse, so the directory also outlives the variable that points to it.
  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir folder_;
};

TEST_F(KeyOperationFolderTest, PreviewShowsEachChangingFileThenTheWriteMakesExactlyThat) {
  const auto before = Contents();
  auto preview = PreviewKeyOperation(folder_.path(), kRenameTitle);
  ASSERT_TRUE(preview) << preview.error().text;
  EXPECT_EQ(Contents(), before) << "a preview writes nothing";
  ASSERT_EQ(preview->files.size(), 2u) << "fr_FR.js lacks the key and stays as it is";
  EXPECT_EQ(preview->files[0].name, "de_DE.json");
  EXPECT_EQ(preview->files[1].name, "en_US.js");
  const std::vector<DiffLine> english = {
      {'+', 2, "  page: {"}, {'+', 3, "    title: 'Home',"}, {'+', 4, "  },"}, {'-', 3, "    title: 'Home',"},
  };
  EXPECT_EQ(preview->files[1].lines, english);

  auto changes = WriteKeyOperation(folder_.path(), kRenameTitle, preview->previewed);
  ASSERT_TRUE(changes) << changes.error().text;
  const std::string english_after =
      "export default {\n  page: {\n    title: 'Home',\n  },\n  home: {\n    sub: 'Sub',\n  },\n};\n";
  const std::string german_after =
      "{\n  \"page\": {\n    \"title\": \"Start\"\n  },\n  \"home\": {\n    \"sub\": \"Unter\"\n  }\n}\n";
  // Starting from the old contents makes the French file and the README part of the check: they
  // must come out byte for byte the same.
  auto expected = before;
  expected["en_US.js"] = english_after;
  expected["de_DE.json"] = german_after;
  EXPECT_EQ(Contents(), expected);
  ASSERT_EQ(changes->size(), 2u);
  // Looked up by path, so the order of the changes is not tested. The keys are full paths, unlike
  // the bare names in the preview.
  std::map<std::string, std::pair<std::string, std::string>> changed;
  for (const FileChange& change : *changes) changed[change.path] = {change.before, change.after};
  EXPECT_EQ(changed[folder_ / "en_US.js"], std::pair(kEnglish, english_after));
  EXPECT_EQ(changed[folder_ / "de_DE.json"], std::pair(kGerman, german_after));

  // The write itself changed two files, so its own token is now stale; the German file is the one
  // named, being first by name.
  auto again = PreviewedFiles(folder_.path(), kRenameTitle, preview->previewed);
  ASSERT_FALSE(again) << "a preview is good for the bytes it read only";
  EXPECT_EQ(again.error().text, "de_DE.json changed on disk since the preview");
}

TEST_F(KeyOperationFolderTest, QuestionNamesTheFilesThePreviewFoundChanging) {
  const std::string previewed = Previewed(kRenameTitle);
  auto files = PreviewedFiles(folder_.path(), kRenameTitle, previewed);
  ASSERT_TRUE(files) << files.error().text;
  EXPECT_EQ(*files, (std::vector<std::string>{folder_ / "de_DE.json", folder_ / "en_US.js"}));
}

// Whatever stops an operation stops it before any file changes, with the files that stand in
// its way named.
TEST_F(KeyOperationFolderTest, RefusalsLeaveEveryByteOfEveryFile) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // written over the fixture's first
    KeyOperation operation;
    std::string refusal;  // exactly, or its start when it ends in "…"
  };
  const std::string page_title =
      "export default {\n  page: {\n    title: 'x',\n  },\n  home: {\n    sub: 'S',\n  },\n};\n";
  // In the first three cases the English file still holds home.title, so the refusal comes from
  // the new path and not from a missing key. The second puts page.title only in a file without
  // home.title: files that the rename would not otherwise touch can still block it.
  const Case cases[] = {
      {"taken in two files", {{"fr_FR.js", page_title}, {"de_DE.json", "{\"page\": {\"title\": \"T\"}}"}}, kRenameTitle,
       "page.title is taken in de_DE.json, fr_FR.js"},
      {"taken where the key is not", {{"fr_FR.js", page_title}}, kRenameTitle, "page.title is taken in fr_FR.js"},
      {"below a value", {{"fr_FR.js", "export default {\n  page: 'P',\n};\n"}}, kRenameTitle,
       "page holds a value, not a section of keys, in fr_FR.js"},
      {"a key no file holds", {}, {KeyOperationKind::kDelete, {Path("home.nothing")}, {}},
       "home.nothing is in none of the language files"},
      {"one key of several no file holds", {}, {KeyOperationKind::kDelete, {Path("home.sub"), Path("gone")}, {}},
       "gone is in none of the language files"},
      {"a file that does not read", {{"fr_FR.js", "export default {\n  home: 'x';\n};\n"}}, kRenameTitle,
       "fr_FR.js: the file does not read: line 2, …"},
      {"new key inside the old", {}, {KeyOperationKind::kRename, {Path("home")}, Path("home.inner")},
       "the new key home.inner lies inside home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const auto& [name, bytes] : c.files) WriteBytes(folder_ / name, bytes);
    const auto before = Contents();
    auto preview = PreviewKeyOperation(folder_.path(), c.operation);
    ASSERT_FALSE(preview);
    if (c.refusal.ends_with("…")) {
      // The ellipsis takes several bytes in UTF-8, so its own size is cut off rather than one
      // character.
      const std::string start = c.refusal.substr(0, c.refusal.size() - std::string("…").size());
      EXPECT_TRUE(preview.error().text.starts_with(start)) << preview.error().text;
    } else {
      EXPECT_EQ(preview.error().text, c.refusal);
    }
    // With no successful preview there is no token to pass; only the refusal is checked here, not
    // its wording.
    auto written = WriteKeyOperation(folder_.path(), c.operation, "");
    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(), before);
    for (const auto& [name, bytes] : c.files) ::unlink((folder_ / name).c_str());
  }
}

TEST_F(KeyOperationFolderTest, WriteRefusedUnlessEveryFileHoldsWhatThePreviewRead) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    KeyOperation operation;
    std::string refusal;
  };
  // The edited, added and removed files are ones the rename would not change, which shows that the
  // token covers the whole set of language files. The last case leaves the files alone and differs
  // only in the operation.
  const Case cases[] = {
      {"a file changed", [&] { WriteBytes(folder_ / "fr_FR.js", kFrench + "// edited\n"); }, kRenameTitle,
       "fr_FR.js changed on disk since the preview"},
      {"a file added", [&] { WriteBytes(folder_ / "it_IT.js", "export default {};\n"); }, kRenameTitle,
       "it_IT.js was added to the folder since the preview"},
      {"a file gone", [&] { ::unlink((folder_ / "fr_FR.js").c_str()); }, kRenameTitle,
       "fr_FR.js is no longer in the folder"},
      {"another operation", [] {}, {KeyOperationKind::kRename, {Path("home.title")}, Path("page.other")},
       "the change is not the one previewed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string previewed = Previewed(kRenameTitle);
    c.meanwhile();
    // Taken after `meanwhile`, so the comparison looks for changes by the write and not for those
    // the case made.
    const auto before = Contents();
    auto asked = PreviewedFiles(folder_.path(), c.operation, previewed);
    ASSERT_FALSE(asked);
    EXPECT_EQ(asked.error().text, c.refusal);
    auto written = WriteKeyOperation(folder_.path(), c.operation, previewed);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, c.refusal);
    EXPECT_EQ(Contents(), before);
    ::unlink((folder_ / "it_IT.js").c_str());
  }
  // Empty, JSON without fields, not JSON, and a field of the wrong type: each gets the same
  // refusal, though the files are unchanged.
  for (const std::string token : {"", "{}", "not json", "{\"operation\": 1}"}) {
    auto written = WriteKeyOperation(folder_.path(), kRenameTitle, token);
    ASSERT_FALSE(written) << token;
    EXPECT_EQ(written.error().text, "the change has not been previewed");
  }
}

TEST_F(KeyOperationFolderTest, ReadOnlyFileStopsThePreviewAndTheWrite) {
  const std::string previewed = Previewed(kRenameTitle);
  // The token was taken before this and the bytes stay the same, so only the permission can cause
  // the refusal. The French file would not change, yet it must be openable for writing. Root
  // ignores these permission bits, so the test needs an ordinary user.
  ASSERT_EQ(::chmod((folder_ / "fr_FR.js").c_str(), 0444), 0);
  const auto before = Contents();
  const std::string refusal = "open " + (folder_ / "fr_FR.js") + ": permission denied";
  auto preview = PreviewKeyOperation(folder_.path(), kRenameTitle);
  ASSERT_FALSE(preview);
  EXPECT_EQ(preview.error().text, refusal);
  auto written = WriteKeyOperation(folder_.path(), kRenameTitle, previewed);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().text, refusal);
  EXPECT_EQ(Contents(), before);
}

TEST_F(KeyOperationFolderTest, FailureHalfWayThroughTheWriteLeavesEveryFile) {
  // Makes the English result longer than 200 bytes, while the German one is 77, the limit set
  // below.
  const std::string long_title = std::string(200, 'H');
  WriteBytes(folder_ / "en_US.js", "export default {\n  home: {\n    title: '" + long_title + "',\n  },\n};\n");
  const std::string previewed = Previewed(kRenameTitle);
  const auto before = Contents();
  // Room for the German file's new content, which is staged first, not for the English one's.
  const std::string german_after =
      "{\n  \"page\": {\n    \"title\": \"Start\"\n  },\n  \"home\": {\n    \"sub\": \"Unter\"\n  }\n}\n";
  // The size limit applies to the whole process, so it is set in a child to keep it away from the
  // other tests.
  const auto child = testsupport::InChild([&] {
    // If the limit cannot be set, this text comes back and fails the comparison below, rather than
    // letting an unlimited write run.
    if (!testsupport::LimitFileSize(german_after.size())) return std::string("no limit");
    auto written = WriteKeyOperation(folder_.path(), kRenameTitle, previewed);
    return written ? std::string("written") : written.error().text;
  });
  ASSERT_EQ(child.status, 0);
  EXPECT_EQ(child.report, "write " + (folder_ / "en_US.js") + ": file too large");
  EXPECT_EQ(Contents(), before);
}

TEST_F(KeyOperationFolderTest, FolderWithASubfolderPerLanguageIsRefused) {
  TempDir namespaced;
  ::mkdir((namespaced / "en").c_str(), 0755);
  ::mkdir((namespaced / "de").c_str(), 0755);
  // Both files hold `save`, so the refusal is due to the folder's layout and not to a missing key.
  WriteBytes(namespaced / "en/common.json", "{\"save\": \"Save\"}");
  WriteBytes(namespaced / "de/common.json", "{\"save\": \"Sichern\"}");
  auto preview = PreviewKeyOperation(namespaced.path(), {KeyOperationKind::kDelete, {Path("save")}, {}});
  ASSERT_FALSE(preview);
  EXPECT_EQ(preview.error().text, kNamespacedKeyOperation);
}

}  // namespace
}  // namespace functions
