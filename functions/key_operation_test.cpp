#include "functions/key_operation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace functions {
namespace {

KeyPath Path(std::string_view text) { return text.empty() ? KeyPath{} : ParsePathText(text).value(); }

KeyOperation Of(KeyOperationKind kind, std::vector<std::string_view> keys, std::string_view to = "") {
  KeyOperation operation{kind, {}, Path(to)};
  for (std::string_view key : keys) operation.keys.push_back(Path(key));
  return operation;
}

constexpr auto kRename = KeyOperationKind::kRename;
constexpr auto kMove = KeyOperationKind::kMove;
constexpr auto kDelete = KeyOperationKind::kDelete;

TEST(KeyOperation, MovesGiveEachKeyItsNewPath) {
  struct Case {
    KeyOperation operation;
    std::vector<std::pair<std::string, std::string>> moves;  // path texts; "-" for none
  };
  const Case cases[] = {
      {Of(kRename, {"home.title"}, "page.title"), {{"home.title", "page.title"}}},
      {Of(kRename, {"home"}, "start"), {{"home", "start"}}},
      {Of(kMove, {"a.b", "c", "d.\"e.f\""}, "settings"),
       {{"a.b", "settings.b"}, {"c", "settings.c"}, {"d.\"e.f\"", "settings.\"e.f\""}}},
      {Of(kMove, {"a.b", "s.c"}, ""), {{"a.b", "b"}, {"s.c", "c"}}},
      {Of(kDelete, {"a", "b.c"}), {{"a", "-"}, {"b.c", "-"}}},
  };
  for (const Case& c : cases) {
    auto moves = MovesOf(c.operation);
    ASSERT_TRUE(moves) << moves.error().text;
    std::vector<std::pair<std::string, std::string>> got;
    for (const KeyMove& move : *moves) got.emplace_back(PathText(move.from), move.to ? PathText(*move.to) : "-");
    EXPECT_EQ(got, c.moves);
  }
}

TEST(KeyOperation, RefusedWhateverTheFilesHold) {
  const std::pair<KeyOperation, std::string> cases[] = {
      {Of(kDelete, {}), "no key is given"},
      {Of(kRename, {"a", "b"}, "c"), "a rename takes one key, not 2"},
      {Of(kDelete, {"a.b", "a.b"}), "a.b is given twice"},
      {Of(kMove, {"a.b.c", "a"}, "s"), "a.b.c lies inside a, which is given too"},
      {Of(kRename, {"a"}, ""), "the new key is empty"},
      {Of(kRename, {"a"}, "b.\"\""), "the new key b.\"\" has an empty segment"},
      {Of(kRename, {"a"}, "b.__proto__"),
       "the key __proto__ cannot be written: it would set the object's prototype, not add a member"},
      {Of(kRename, {"home.title"}, "home.title"), "home.title already has that name"},
      {Of(kRename, {"home"}, "home.title"), "the new key home.title lies inside home"},
      {Of(kMove, {"s.a"}, "s"), "s.a is in s already"},
      {Of(kMove, {"a"}, ""), "a is at the top level already"},
      {Of(kMove, {"x", "home"}, "home.sub"), "home cannot move into home.sub, which lies inside it"},
      {Of(kMove, {"home"}, "home"), "home cannot move into home, itself"},
      {Of(kMove, {"a.title", "b.title"}, "s"), "a.title and b.title would both become s.title"},
      {Of(kMove, {"a"}, "__proto__"),
       "the key __proto__ cannot be written: it would set the object's prototype, not add a member"},
  };
  for (const auto& [operation, refusal] : cases) {
    SCOPED_TRACE(refusal);
    auto moves = MovesOf(operation);
    ASSERT_FALSE(moves);
    EXPECT_EQ(moves.error().text, refusal);
  }
}

TEST(KeyOperation, TextTellsOperationsApart) {
  const KeyOperation operations[] = {
      Of(kRename, {"a"}, "b"),      Of(kMove, {"a"}, "b"),          Of(kDelete, {"a", "b"}),
      Of(kDelete, {"\"a.b\""}),     Of(kDelete, {"a.b"}),           Of(kMove, {"a", "b"}, ""),
      Of(kMove, {"a"}, "\"\""),
  };
  for (std::size_t i = 0; i < std::size(operations); ++i) {
    EXPECT_EQ(OperationText(operations[i]), OperationText(operations[i]));
    for (std::size_t j = i + 1; j < std::size(operations); ++j) {
      EXPECT_NE(OperationText(operations[i]), OperationText(operations[j])) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace functions
