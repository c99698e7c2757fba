#include "functions/meant_marks.hpp"

#include <gtest/gtest.h>

namespace functions {
namespace {

TEST(MeantMarksTest, ReadsMarksByLanguageAndAnEmptyFileAsNone) {
  const auto marks = ParseMeantMarks(R"({"meantIdentical":{"de_DE":["app.name","\"a.b\""],"fr":[]},"other":1})");
  ASSERT_TRUE(marks) << marks.error().text;
  EXPECT_TRUE(marks->Identical("de_DE", "app.name"));
  EXPECT_TRUE(marks->Identical("de_DE", "\"a.b\""));
  EXPECT_FALSE(marks->Identical("de-DE", "app.name"));
  EXPECT_FALSE(marks->Identical("fr", "app.name"));

  for (const std::string_view none : {"", " \n", "{}", R"({"theme":"dark"})"}) {
    const auto empty = ParseMeantMarks(none);
    ASSERT_TRUE(empty) << none;
    EXPECT_TRUE(empty->identical.empty()) << none;
  }
}

TEST(MeantMarksTest, RefusesAFileItCannotTakeWithWhy) {
  const struct {
    std::string_view bytes;
    std::string_view why;
  } cases[] = {
      {"{\"meantIdentical\": {", "syntax error"},
      {"[]", "it holds no object"},
      {R"({"meantIdentical":["a"]})", "meantIdentical is not an object of languages"},
      {R"({"meantIdentical":{"de":"a"}})", "meantIdentical.de is not a list of keys"},
      {R"({"meantIdentical":{"de":[1]}})", "meantIdentical.de is not a list of keys"},
  };
  for (const auto& c : cases) {
    const auto marks = ParseMeantMarks(c.bytes);
    ASSERT_FALSE(marks) << c.bytes;
    EXPECT_NE(marks.error().text.find(c.why), std::string::npos) << marks.error().text;
    EXPECT_FALSE(WithMeantMark(c.bytes, "de", "a", true)) << c.bytes;
  }
}

// Marks are sorted, one to a line, and what else the file holds stays, so the team's diffs
// show the one mark that changed.
TEST(MeantMarksTest, SetsAndTakesAwayAMarkKeepingTheRest) {
  auto marked = WithMeantMark("", "de_DE", "b", true);
  ASSERT_TRUE(marked);
  marked = WithMeantMark(*marked, "de_DE", "a", true);
  ASSERT_TRUE(marked);
  EXPECT_EQ(*marked, "{\n  \"meantIdentical\": {\n    \"de_DE\": [\n      \"a\",\n      \"b\"\n    ]\n  }\n}\n");
  EXPECT_EQ(WithMeantMark(*marked, "de_DE", "a", true).value_or(""), *marked) << "a second mark changes nothing";

  auto taken = WithMeantMark(R"({"theme":"dark","meantIdentical":{"de_DE":["a"],"fr":["a"]}})", "de_DE", "a", false);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "{\n  \"theme\": \"dark\",\n  \"meantIdentical\": {\n    \"fr\": [\n      \"a\"\n    ]\n  }\n}\n");
  taken = WithMeantMark(*taken, "fr", "a", false);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "{\n  \"theme\": \"dark\"\n}\n");
  EXPECT_EQ(WithMeantMark("{}", "fr", "never", false).value_or(""), "{}\n");
}

}  // namespace
}  // namespace functions
