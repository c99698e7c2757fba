#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "functions/key_operation_folder.hpp"
#include "functions/test_support.hpp"

namespace functions {
namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

KeyPath Path(std::string_view text) { return ParsePathText(text).value(); }

const KeyOperation kRenameTitle{KeyOperationKind::kRename, {Path("home.title")}, Path("page.title")};
const KeyOperation kRenameTitleElsewhere{KeyOperationKind::kRename, {Path("home.title")}, Path("page.other")};
const KeyOperation kDeleteSub{KeyOperationKind::kDelete, {Path("home.sub")}, {}};

const std::string kEnglish = "export default {\n  home: {\n    title: 'Home',\n    sub: 'Sub',\n  },\n};\n";
const std::string kGerman = "{\n  \"home\": {\n    \"title\": \"Start\",\n    \"sub\": \"Unter\"\n  }\n}\n";

void Fill(const TempDir& folder) {
  WriteBytes(folder / "en_US.js", kEnglish);
  WriteBytes(folder / "de_DE.json", kGerman);
}

std::map<std::string, std::string> Contents(const TempDir& folder) {
  std::map<std::string, std::string> out;
  for (const auto& name : testsupport::Names(folder.path())) out[name] = ReadBytes(folder / name);
  return out;
}

// What the operation leaves in a folder that holds `files`, done with nothing kept.
std::map<std::string, std::string> DoneAfresh(const std::map<std::string, std::string>& files,
                                              const KeyOperation& operation) {
  TempDir folder;
  for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
  auto preview = PreviewKeyOperation(folder.path(), operation);
  EXPECT_TRUE(preview) << preview.error().text;
  if (!preview) return {};
  auto written = WriteKeyOperation(folder.path(), operation, preview->previewed);
  EXPECT_TRUE(written) << written.error().text;
  return Contents(folder);
}

class KeptKeyOperationTest : public testing::Test {
 protected:
  void SetUp() override {
    Fill(folder_);
    Fill(other_);
  }

  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir folder_;
  TempDir other_;  // the same files in another folder
  KeptKeyOperation kept_;
};

// Work kept for one preview must never stand in for another's: each case keeps the work of a
// preview of kRenameTitle in folder_, then writes what `write` previews without keeping, and
// must leave exactly what that operation does when worked out afresh.
TEST_F(KeptKeyOperationTest, WorkKeptForOnePreviewIsNotWrittenForAnother) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;  // after the kept preview
    const TempDir& folder;
    KeyOperation operation;
  };
  const Case cases[] = {
      {"another new name", [] {}, folder_, kRenameTitleElsewhere},
      {"another kind of operation", [] {}, folder_, kDeleteSub},
      {"the same operation in another folder", [] {}, other_, kRenameTitle},
      {"a file changed to the same size since",
       [this] {
         WriteBytes(folder_ / "en_US.js",
                    "export default {\n  home: {\n    title: 'Hoem',\n    sub: 'Sub',\n  },\n};\n");
       },
       folder_, kRenameTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(folder_);
    Fill(other_);
    ASSERT_TRUE(PreviewKeyOperation(folder_.path(), kRenameTitle, &kept_));
    c.meanwhile();
    const auto before_folder = Contents(folder_);
    const auto before_other = Contents(other_);
    const auto& before = &c.folder == &folder_ ? before_folder : before_other;
    auto preview = PreviewKeyOperation(c.folder.path(), c.operation);
    ASSERT_TRUE(preview) << preview.error().text;
    auto written = WriteKeyOperation(c.folder.path(), c.operation, preview->previewed, &kept_);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_EQ(Contents(c.folder), DoneAfresh(before, c.operation));
    const TempDir& untouched = &c.folder == &folder_ ? other_ : folder_;
    EXPECT_EQ(Contents(untouched), &untouched == &folder_ ? before_folder : before_other);
  }
}

TEST_F(KeptKeyOperationTest, FileChangedSinceThePreviewIsRefusedWithWorkKept) {
  const std::string previewed = PreviewKeyOperation(folder_.path(), kRenameTitle, &kept_)->previewed;
  // The same size, other bytes: the kept edits would still land on the right offsets.
  WriteBytes(folder_ / "en_US.js", "export default {\n  home: {\n    title: 'Hoem',\n    sub: 'Sub',\n  },\n};\n");
  const auto before = Contents(folder_);
  auto written = WriteKeyOperation(folder_.path(), kRenameTitle, previewed, &kept_);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().text, "en_US.js changed on disk since the preview");
  EXPECT_EQ(Contents(folder_), before);
}

TEST_F(KeptKeyOperationTest, FileWrittenAgainWithTheSameBytesTakesTheKeptWork) {
  const auto before = Contents(folder_);
  const std::string previewed = PreviewKeyOperation(folder_.path(), kRenameTitle, &kept_)->previewed;
  WriteBytes(folder_ / "en_US.js", kEnglish);
  auto written = WriteKeyOperation(folder_.path(), kRenameTitle, previewed, &kept_);
  ASSERT_TRUE(written) << written.error().text;
  EXPECT_EQ(written->size(), 2u);
  EXPECT_EQ(Contents(folder_), DoneAfresh(before, kRenameTitle));
}

// The write makes the edits the preview kept, not the operation worked out again: a kept edit
// that the operation would not make shows which one was written.
TEST_F(KeptKeyOperationTest, WriteMakesTheKeptEditsOfThisPreview) {
  const std::string previewed = PreviewKeyOperation(folder_.path(), kRenameTitle)->previewed;
  const std::string title = "    title: 'Home',\n";
  const std::size_t at = kEnglish.find(title);
  kept_.Keep({folder_.path(), OperationText(kRenameTitle), previewed, {"de_DE.json", "en_US.js"},
              {{}, {ByteEdit{at, at + title.size(), "    title: 'Kept',\n"}}}});
  auto written = WriteKeyOperation(folder_.path(), kRenameTitle, previewed, &kept_);
  ASSERT_TRUE(written) << written.error().text;
  EXPECT_EQ(ReadBytes(folder_ / "en_US.js"),
            "export default {\n  home: {\n    title: 'Kept',\n    sub: 'Sub',\n  },\n};\n");
  EXPECT_EQ(ReadBytes(folder_ / "de_DE.json"), kGerman);
  // Taken once: the next write of the same preview works the operation out again, and finds the
  // files changed since.
  EXPECT_FALSE(kept_.Take(folder_.path(), OperationText(kRenameTitle), previewed));
}

}  // namespace
}  // namespace functions
