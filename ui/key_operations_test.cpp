#include "ui/key_operations.hpp"

#include <gtest/gtest.h>

#include <map>

#include "functions/test_support.hpp"

namespace {

using functions::KeyOperation;
using functions::KeyOperationKind;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

functions::KeyPath Path(std::string_view text) {
  return text.empty() ? functions::KeyPath{} : functions::ParsePathText(text).value();
}

TEST(KeyOperations, OperationTextReadsAsThePageWritesIt) {
  struct Case {
    std::string text;
    KeyOperationKind kind;
    std::vector<std::string> keys;
    std::string to;
  };
  const Case cases[] = {
      {R"({"op": "rename", "keys": ["home.title"], "to": "page.title"})", KeyOperationKind::kRename,
       {"home.title"}, "page.title"},
      {R"({"op": "move", "keys": ["a.b", "c"], "to": "settings"})", KeyOperationKind::kMove, {"a.b", "c"}, "settings"},
      {R"({"op": "move", "keys": ["a.b"], "to": ""})", KeyOperationKind::kMove, {"a.b"}, ""},
      {R"({"op": "delete", "keys": ["a", "\"b.c\".d"]})", KeyOperationKind::kDelete, {"a", "\"b.c\".d"}, ""},
      {R"({"op": "rename", "keys": ["a"], "to": ""})", KeyOperationKind::kRename, {"a"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto operation = ui::ParseKeyOperation(c.text);
    ASSERT_TRUE(operation) << operation.error();
    EXPECT_EQ(operation->kind, c.kind);
    std::vector<std::string> keys;
    for (const auto& key : operation->keys) keys.push_back(functions::PathText(key));
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(functions::PathText(operation->to), c.to);
  }
  EXPECT_EQ(ui::ParseKeyOperation(R"({"op": "delete", "keys": ["\"b.c\".d"]})")->keys.front(),
            (functions::KeyPath{"b.c", "d"}));
}

TEST(KeyOperations, MalformedOperationIsRefusedWithWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "the operation is not JSON"},
      {"{op: 'rename'}", "the operation is not JSON"},
      {"[]", "the operation is no object"},
      {R"({"keys": ["a"]})", "the operation has no op"},
      {R"({"op": "copy", "keys": ["a"], "to": "b"})", "the operation copy is none of rename, move and delete"},
      {R"({"op": "delete"})", "the operation has no list of keys"},
      {R"({"op": "delete", "keys": "a"})", "the operation has no list of keys"},
      {R"({"op": "delete", "keys": ["a", 1]})", "the operation's keys are not all texts"},
      {R"({"op": "delete", "keys": [""]})", "the key is empty"},
      {R"({"op": "delete", "keys": ["a..b"]})", "the key a..b is no key path: an empty segment"},
      {R"({"op": "rename", "keys": ["a"]})", "the operation rename has no \"to\""},
      {R"({"op": "move", "keys": ["a"], "to": null})", "the operation move has no \"to\""},
      {R"({"op": "rename", "keys": ["a"], "to": "\"b"})", "the new key \"b is no key path: an unclosed quote"},
      {R"({"op": "move", "keys": ["a"], "to": "s."})", "the section s. is no key path: an empty segment"},
  };
  for (const auto& [text, refusal] : cases) {
    auto operation = ui::ParseKeyOperation(text);
    ASSERT_FALSE(operation) << text;
    EXPECT_EQ(operation.error(), refusal) << text;
  }
}

TEST(KeyOperations, QuestionTitleAndAnswerSayWhatHappensInHowManyFiles) {
  struct Case {
    KeyOperation operation;
    std::size_t files;
    std::string question, title, done;
  };
  const KeyOperation rename{KeyOperationKind::kRename, {Path("home.title")}, Path("page.title")};
  const KeyOperation move_three{KeyOperationKind::kMove, {Path("a"), Path("b.c"), Path("d")}, Path("settings")};
  const KeyOperation move_one{KeyOperationKind::kMove, {Path("b.c")}, {}};
  const KeyOperation delete_three{KeyOperationKind::kDelete, {Path("a"), Path("b"), Path("c")}, {}};
  const KeyOperation delete_one{KeyOperationKind::kDelete, {Path("a")}, {}};
  const Case cases[] = {
      {rename, 36, "Rename home.title to page.title in 36 files?", "Do you want to rename this key?",
       "Renamed home.title to page.title in 36 files"},
      {rename, 1, "Rename home.title to page.title in 1 file?", "Do you want to rename this key?",
       "Renamed home.title to page.title in 1 file"},
      {move_three, 36, "Move 3 keys into settings in 36 files?", "Do you want to move these keys?",
       "Moved 3 keys into settings in 36 files"},
      {move_one, 2, "Move 1 key to the top level in 2 files?", "Do you want to move this key?",
       "Moved 1 key to the top level in 2 files"},
      {delete_three, 36, "Delete 3 keys from 36 files?", "Do you want to delete these keys?",
       "Deleted 3 keys from 36 files"},
      {delete_one, 1, "Delete 1 key from 1 file?", "Do you want to delete this key?", "Deleted 1 key from 1 file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::KeyOperationQuestion(c.operation, c.files), c.question);
    EXPECT_EQ(ui::KeyOperationTitle(c.operation), c.title);
    EXPECT_EQ(ui::KeyOperationDone(c.operation, c.files), c.done);
  }
}

class KeyOperationsFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(folder_ / "en_US.js", "export default {\n  a: 'A',\n  b: 'B',\n};\n");
    WriteBytes(folder_ / "de_DE.js", "export default {\n  a: 'Ah',\n};\n");
  }
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> out;
    for (const auto& name : testsupport::Names(folder_.path())) out[name] = ReadBytes(folder_ / name);
    return out;
  }

  TempDir state_;
  testsupport::ScopedEnv state_env_{"XDG_STATE_HOME", state_.path()};
  TempDir folder_;
  const std::string kMoveA = R"({"op": "move", "keys": ["a"], "to": "s"})";
};

TEST_F(KeyOperationsFolderTest, PreviewAnswersTheQuestionEachFilesLinesAndTheCounts) {
  auto preview = ui::PreviewKeyOperationHandler(folder_.path(), kMoveA);
  ASSERT_TRUE(preview) << preview.error();
  ASSERT_TRUE(preview->contains("previewed"));
  const std::string previewed = (*preview)["previewed"];
  EXPECT_FALSE(previewed.empty());
  preview->erase("previewed");
  EXPECT_EQ(preview->dump(),
            R"({"fileCount":2,"files":[)"
            R"({"lines":[{"change":"-","line":2,"text":"  a: 'Ah',"},{"change":"+","line":2,"text":"  s: {"},)"
            R"({"change":"+","line":3,"text":"    a: 'Ah',"},{"change":"+","line":4,"text":"  },"}],"name":"de_DE.js"},)"
            R"({"lines":[{"change":"-","line":2,"text":"  a: 'A',"},{"change":"+","line":2,"text":"  s: {"},)"
            R"({"change":"+","line":3,"text":"    a: 'A',"},{"change":"+","line":4,"text":"  },"}],"name":"en_US.js"}],)"
            R"("keyCount":1,"question":"Move 1 key into s in 2 files?"})");

  auto ask = ui::CheckKeyOperation(folder_.path(), kMoveA, previewed);
  ASSERT_TRUE(ask) << ask.error();
  EXPECT_EQ(ask->title, "Do you want to move this key?");
  EXPECT_EQ(ask->question, "Move 1 key into s in 2 files?");
  EXPECT_EQ(ask->files, (std::vector<std::string>{folder_ / "de_DE.js", folder_ / "en_US.js"}));

  const auto answer = ui::KeyOperationHandler(folder_.path(), kMoveA, previewed);
  EXPECT_EQ(answer.message, "Moved 1 key into s in 2 files");
  ASSERT_TRUE(answer.changes);
  EXPECT_EQ(answer.changes->size(), 2u);
  EXPECT_EQ(ReadBytes(folder_ / "en_US.js"), "export default {\n  s: {\n    a: 'A',\n  },\n  b: 'B',\n};\n");
  EXPECT_EQ(ReadBytes(folder_ / "de_DE.js"), "export default {\n  s: {\n    a: 'Ah',\n  },\n};\n");
}

TEST_F(KeyOperationsFolderTest, RefusalsAnswerTheirReasonAndWriteNothing) {
  const std::string previewed = (*ui::PreviewKeyOperationHandler(folder_.path(), kMoveA))["previewed"];
  const auto before = Contents();
  const std::string nul_folder = folder_.path() + std::string(1, '\0');
  struct Case {
    std::string folder, operation;
    std::string preview;  // what the preview answers, or "" when it answers a preview
    std::string refusal;  // what the question and the write answer with kMoveA's preview
  };
  const Case cases[] = {
      {folder_.path(), R"({"op": "rename", "keys": ["a"], "to": "b"})", "b is taken in en_US.js",
       "the change is not the one previewed"},
      {folder_.path(), R"({"op": "move", "keys": ["a"], "to": "t"})", "", "the change is not the one previewed"},
      {folder_.path(), "[]", "the operation is no object", "the operation is no object"},
      {folder_.path(), R"({"op": "rename", "keys": ["a"], "to": "a"})", "a already has that name",
       "a already has that name"},
      {nul_folder, kMoveA, "the folder path holds a NUL character", "the folder path holds a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    auto preview = ui::PreviewKeyOperationHandler(c.folder, c.operation);
    if (c.preview.empty()) {
      EXPECT_TRUE(preview) << preview.error();
    } else {
      ASSERT_FALSE(preview);
      EXPECT_EQ(preview.error(), c.preview);
    }
    auto ask = ui::CheckKeyOperation(c.folder, c.operation, previewed);
    ASSERT_FALSE(ask);
    EXPECT_EQ(ask.error(), c.refusal);
    const auto answer = ui::KeyOperationHandler(c.folder, c.operation, previewed);
    EXPECT_EQ(answer.message, c.refusal);
    EXPECT_FALSE(answer.changes);
    EXPECT_EQ(Contents(), before);
  }
}

}  // namespace
