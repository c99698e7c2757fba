/*
 * Exercises the change of keys in one file at three points: the finished bytes, the obstacles to a
 * new path, and the check that reads a result back. The table cases run an operation through the
 * whole path, from MovesOf and LanguageFile::Read to ChangeKeys, ExpectedValues and
 * CheckKeyChange, and compare the outcome byte for byte or by the text of its refusal. The later
 * tests call single steps directly, with moves or result bytes written by hand, to reach answers
 * that the table does not show.
 */
#include "functions/key_operation_edit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/key_operation_check.hpp"

namespace functions {
namespace {

constexpr auto kJs = FileSyntax::kJavaScript;
constexpr auto kTs = FileSyntax::kTypeScript;
constexpr auto kJson = FileSyntax::kJson;

// An empty text becomes the empty path, which stands for the top level of the file when it is the
// target of a move.
KeyPath Path(std::string_view text) { return text.empty() ? KeyPath{} : ParsePathText(text).value(); }

// `to` is the whole new path and not just a new last name, which is how a rename can cross
// sections: home.title renamed to page.title leaves home and lands in page.
KeyOperation Rename(std::string_view from, std::string_view to) {
  return {KeyOperationKind::kRename, {Path(from)}, Path(to)};
}
// `into` names the section that takes the keys, and each key keeps its own last name: el.a and
// el.b moved into the empty path become a and b at the top level.
KeyOperation Move(std::vector<std::string_view> keys, std::string_view into) {
  KeyOperation operation{KeyOperationKind::kMove, {}, Path(into)};
  for (std::string_view key : keys) operation.keys.push_back(Path(key));
  return operation;
}
// The target path stays empty, since a delete has nowhere to put its keys.
KeyOperation Delete(std::vector<std::string_view> keys) {
  KeyOperation operation{KeyOperationKind::kDelete, {}, {}};
  for (std::string_view key : keys) operation.keys.push_back(Path(key));
  return operation;
}

// The change an operation makes to one file, read back and checked.
types::Result<std::string> Changed(std::string_view bytes, FileSyntax syntax, const KeyOperation& operation) {
  auto moves = MovesOf(operation);
  if (!moves) return std::unexpected(moves.error());
  auto file = LanguageFile::Read(bytes, syntax);
  // A reading error is of another type than the errors of the other steps, so its text is wrapped
  // to give the cases one kind of refusal to compare.
  if (!file) return std::unexpected(types::Error::Plain(file.error().Text()));
  auto change = ChangeKeys(bytes, *file, *moves);
  if (!change) return std::unexpected(change.error());
  // The expected values come from the reading of the old bytes and from the moves, so that the
  // check has something to hold the new bytes against.
  const ValuesDigest expected = ExpectedValues(*file, *moves, *change);
  // The check runs before the bytes are handed back, so a case can be refused by either step. The
  // spread case is about where a member is written, while "the change would lose two.x" is the
  // wording of the check: the shared object was edited for `one`, and `two` lost its value with
  // it.
  if (auto checked = CheckKeyChange(bytes, syntax, *moves, *change, expected); !checked) {
    return std::unexpected(checked.error());
  }
  return change->after;
}

struct EditCase {
  // Becomes part of the test's name through the generator at the end of the table, so it must be
  // unique there and hold only letters, digits and underscores.
  const char* name;
  FileSyntax syntax;
  std::string before;
  KeyOperation operation;
  std::string after;  // exactly; or, for a refusal, "refused: " and the reason
};

class ChangesKeys : public testing::TestWithParam<EditCase> {};

TEST_P(ChangesKeys, MovingOrRemovingTheMembersLinesAndNothingElse) {
  const EditCase& c = GetParam();
  auto after = Changed(c.before, c.syntax, c.operation);
  // The prefix picks which outcome the case expects; no expected file content begins with it.
  if (c.after.starts_with("refused: ")) {
    ASSERT_FALSE(after) << *after;
    // "refused: " is nine characters long, so the text from index 9 on is the bare reason.
    EXPECT_EQ(after.error().text, c.after.substr(9));
    return;
  }
  // Stops here on a refusal, because reading the value of a failed result below would be
  // undefined.
  ASSERT_TRUE(after) << after.error().text;
  EXPECT_EQ(*after, c.after);
}

// The expected bytes are exact, so commas, line ends and indents count. In these cases a moved
// member comes ahead of those its new section already had: title lands before intro. Moving a and
// c into settings makes settings the last JSON member, so its comma goes, while JavaScript keeps
// the trailing comma that b leaves behind. A move takes an emptied section away, but a delete
// leaves it as `el: {}` over two lines. A comment with a blank line below it belongs to no member
// and stays.
INSTANTIATE_TEST_SUITE_P(
    KeyOperationEdit, ChangesKeys,
    testing::Values(
        EditCase{"RenamedLeafTakesItsCommentAndSourceIntoAnotherSection", kJs,
                 "export default {\n  home: {\n    // shown in the tab\n    title: 'Home',\n    sub: \"it\\'s\",\n  },\n"
                 "  page: {\n    intro: `Hi`,\n  },\n};\n",
                 Rename("home.title", "page.title"),
                 "export default {\n  home: {\n    sub: \"it\\'s\",\n  },\n  page: {\n    // shown in the tab\n"
                 "    title: 'Home',\n    intro: `Hi`,\n  },\n};\n"},
        EditCase{"SectionLeftEmptyGoesAndMissingSectionsAreMade", kTs,
                 "export default {\n  home: {\n    title: 'Home',\n  },\n  other: 'x',\n} as const;\n",
                 Rename("home.title", "page.head.title"),
                 "export default {\n  page: {\n    head: {\n      title: 'Home',\n    },\n  },\n"
                 "  other: 'x',\n} as const;\n"},
        EditCase{"RenamedSectionFollowsItsNewDepthButNotInsideATemplate", kJs,
                 "const en = {\n  el: {\n    upload: {\n      retry: 'Retry',\n      note: `line one\n    line two`,\n"
                 "    },\n  },\n};\n\nexport default en;\n",
                 Rename("el.upload", "upload"),
                 "const en = {\n  upload: {\n    retry: 'Retry',\n    note: `line one\n    line two`,\n  },\n};\n\n"
                 "export default en;\n"},
        EditCase{"RenamedInsideItsOwnSectionKeepsTheSection", kJson,
                 "{\n  \"a\": {\n    \"x\": \"X\"\n  }\n}\n", Rename("a.x", "a.y"),
                 "{\n  \"a\": {\n    \"y\": \"X\"\n  }\n}\n"},
        EditCase{"MovedIntoASectionJsonCrlfLosesTheLastComma", kJson,
                 "{\r\n  \"a\": \"A\",\r\n  \"b\": \"B\",\r\n  \"settings\": {\r\n    \"x\": \"X\"\r\n  },\r\n"
                 "  \"c\": \"C\"\r\n}\r\n",
                 Move({"a", "c"}, "settings"),
                 "{\r\n  \"b\": \"B\",\r\n  \"settings\": {\r\n    \"a\": \"A\",\r\n    \"c\": \"C\",\r\n"
                 "    \"x\": \"X\"\r\n"
                 "  }\r\n}\r\n"},
        EditCase{"MovedToTheTopLevelEmptyingTheirSection", kJs,
                 "module.exports = {\n  el: {\n    a: 'A',\n    b: 'B',\n  },\n  c: 'C',\n};\n", Move({"el.a", "el.b"}, ""),
                 "module.exports = {\n  a: 'A',\n  b: 'B',\n  c: 'C',\n};\n"},
        EditCase{"DeletedWithTheirCommentLinesOnlyOrJustTheirBytesCrlf", kJs,
                 "module.exports = {\r\n  // greeting\r\n  hello: 'Hi',\r\n\r\n  // not this one's\r\n\r\n  bye: 'Bye',\r\n"
                 "  inline: { a: 1, b: 2, c: 3 },\r\n  one: 1, two: 2,\r\n};\r\n",
                 Delete({"hello", "bye", "inline.b", "two"}),
                 "module.exports = {\r\n\r\n  // not this one's\r\n\r\n  inline: { a: 1, c: 3 },\r\n  one: 1,\r\n};\r\n"},
        EditCase{"DeletedLastMemberLeavesATrailingCommaInJavaScript", kJs, "export default {\n  a: 'A',\n  b: 'B'\n}\n",
                 Delete({"b"}), "export default {\n  a: 'A',\n}\n"},
        EditCase{"DeletedEverythingOnOneLineLeavesEmptySectionsAndNoComma", kJson,
                 "{\"a\": {\"x\": 1}, \"b\": 2}\n", Delete({"a.x", "b"}), "{\"a\": {}}\n"},
        EditCase{"DeletedSectionsLeftEmptyStay", kJs, "export default {\n  el: {\n    a: 'A',\n  },\n};\n",
                 Delete({"el.a"}), "export default {\n  el: {\n  },\n};\n"},
        EditCase{"FlatKeysHoldingDots", kJs, "export default {\n  'home.title': 'Home',\n  'page.title': 'Page',\n};\n",
                 Rename("\"home.title\"", "\"start.title\""),
                 "export default {\n  'start.title': 'Home',\n  'page.title': 'Page',\n};\n"},
        EditCase{"KeysWrittenWithEscapesOrAsNumbers", kJs,
                 "export default {\n  'h\\u0069': 'x',\n  1: 'one',\n  z: 'z',\n};\n", Delete({"hi", "1"}),
                 "export default {\n  z: 'z',\n};\n"},
        EditCase{"RepeatedKeyLosesEveryMember", kJs, "export default {\n  a: 1,\n  b: 2,\n  a: 3,\n};\n", Delete({"a"}),
                 "export default {\n  b: 2,\n};\n"},
        EditCase{"MovedIntoAnObjectOnOneLineWithItsCommentWithinTheLine", kJs,
                 "export default {\n  a: {\n    // note\n    x: 1,\n  },\n  b: { y: 2 },\n};\n", Move({"a.x"}, "b"),
                 "export default {\n  b: { /* note */ x: 1, y: 2 },\n};\n"},
        EditCase{"RenamedWithinAnObjectOnOneLineJson", kJson, "{\"a\": {\"x\": 1}}\n", Rename("a.x", "a.y"),
                 "{\"a\": { \"y\": 1 }}\n"},
        EditCase{"KeyFromASpreadIsRefused", kJs,
                 "const base = { a: 'A' };\nexport default {\n  ...base,\n  b: 'B',\n};\n", Delete({"a"}),
                 "refused: a comes from a spread here, not from a member of its own; edit this file by hand"},
        EditCase{"ObjectSharedByTwoKeysIsRefused", kJs,
                 "const shared = { x: 'X' };\nexport default {\n  one: shared,\n  two: shared,\n};\n", Delete({"one.x"}),
                 "refused: the change would lose two.x; edit this file by hand"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A key that one file lacks is no error at this level, since the other language files may hold it.
// The result must then have no edits and the same bytes, and the folder code takes empty edits to
// mean that the file stays as it is.
TEST(KeyOperationEdit, FileWithoutTheKeysIsLeftAsItIs) {
  const std::string bytes = "export default {\n  a: 'A',\n};\n";
  auto file = LanguageFile::Read(bytes, kJs);
  ASSERT_TRUE(file);
  auto change = ChangeKeys(bytes, *file, MovesOf(Rename("b", "c")).value());
  ASSERT_TRUE(change) << change.error().text;
  EXPECT_EQ(change->keys, 0u);
  EXPECT_TRUE(change->edits.empty());
  EXPECT_EQ(change->after, bytes);
}

// None of the keys a to f is in the file, so the answers depend on the new paths alone. A section
// counts as taken just as a leaf does (page), a value blocks paths at a greater depth too
// (note.x.y is stopped by note), and a section that does not exist yet is no obstacle (fresh.x).
TEST(KeyOperationEdit, ObstaclesAreANewPathTakenOrBelowAValue) {
  const std::string bytes = "export default {\n  page: {\n    title: 'T',\n  },\n  note: 'N',\n};\n";
  auto file = LanguageFile::Read(bytes, kJs);
  ASSERT_TRUE(file);
  const std::vector<KeyMove> moves = {
      {Path("a"), Path("page.title")}, {Path("b"), Path("page")},   {Path("c"), Path("note.x.y")},
      {Path("d"), Path("page.new")},   {Path("e"), std::nullopt}, {Path("f"), Path("fresh.x")},
  };
  const auto obstacles = ObstaclesIn(*file, moves);
  // The answers are matched to the moves by index, so a differing size must end the test before
  // the loop reads past the end.
  ASSERT_EQ(obstacles.size(), moves.size());
  using Kind = PathObstacle::Kind;
  const std::pair<Kind, std::string> expected[] = {{Kind::kTaken, ""},      {Kind::kTaken, ""},
                                                   {Kind::kBelowValue, "note"}, {Kind::kNone, ""},
                                                   {Kind::kNone, ""},       {Kind::kNone, ""}};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(obstacles[i].kind, expected[i].first);
    EXPECT_EQ(obstacles[i].section, expected[i].second);
  }
}

// The read-back catches what the rules of placement did not: a change that is not exactly the
// moves is refused, naming a path that differs.
TEST(KeyOperationCheck, RefusesBytesThatAreNotExactlyTheMoves) {
  // Each case sets a hand-written result against the rename of a to c. The first is the exact
  // result and passes; the others alter b, drop b, keep the old a beside c, and cut off the
  // closing brace. A leftover a is reported as a change, because the rename should have taken it
  // away. In the last case the error points at the brace that was opened: "export default " fills
  // 15 columns, so it stands in column 16.
  const std::string bytes = "export default {\n  a: 'A',\n  b: 'B',\n};\n";
  auto file = LanguageFile::Read(bytes, kJs);
  ASSERT_TRUE(file);
  const auto moves = MovesOf(Rename("a", "c")).value();
  const std::pair<std::string, std::string> cases[] = {
      {"export default {\n  c: 'A',\n  b: 'B',\n};\n", ""},
      {"export default {\n  c: 'A',\n  b: 'B!',\n};\n", "the change would also change b; edit this file by hand"},
      {"export default {\n  c: 'A',\n};\n", "the change would lose b; edit this file by hand"},
      {"export default {\n  a: 'A',\n  c: 'A',\n  b: 'B',\n};\n",
       "the change would also change a; edit this file by hand"},
      {"export default {\n  c: 'A',\n  b: 'B',\n",
       "the change would leave the file unreadable (line 1, column 16: unclosed {)"},
  };
  for (const auto& [after, refusal] : cases) {
    SCOPED_TRACE(after);
    // Only the new bytes are filled in. The rename stays at the top level, so no section vanishes
    // or is made, and the empty lists of both are right for it.
    FileKeyChange change;
    change.after = after;
    auto checked = CheckKeyChange(bytes, kJs, moves, change, ExpectedValues(*file, moves, change));
    if (refusal.empty()) {
      EXPECT_TRUE(checked) << checked.error().text;
    } else {
      ASSERT_FALSE(checked);
      EXPECT_EQ(checked.error().text, refusal);
    }
  }
}

}  // namespace
}  // namespace functions
