#include "shell/answer_parts.hpp"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace shell {
namespace {

using Ordered = nlohmann::ordered_json;

// What the page does with the parts: the skeleton, then each run's elements appended to the
// array its path leads to. Ordered, so that a member moved out of place shows.
Ordered Reassemble(const AnswerParts& parts) {
  auto value = Ordered::parse(parts.skeleton);
  for (const auto& run : parts.runs) {
    Ordered* target = &value;
    for (const auto& key : Ordered::parse(run.path)) target = &(*target)[key.get<std::string>()];
    for (auto& element : Ordered::parse("[" + run.elements + "]")) target->push_back(std::move(element));
  }
  return value;
}

std::string Numbers(int count, int from = 0) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(from + i);
  return text + "]";
}

TEST(CutLargeArrays, PartsMakeTheWholeValueAgainInOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t piece_bytes;
  };
  const Case cases[] = {
      {"small text stays whole", R"({"keys":["a","b"]})", 64},
      {"top-level array", Numbers(500), 100},
      {"arrays among small members", R"({"folder":"/x","keys":)" + Numbers(300) + R"(,"n":1,"texts":)" + Numbers(300, 7) + "}", 128},
      {"nested objects", R"({"a":{"b":{"c":)" + Numbers(400) + R"(},"d":[]},"e":null})", 256},
      {"array of objects holding arrays", R"({"files":[{"name":"a","missing":)" + Numbers(100) + R"(},{"name":"b","missing":)" +
                                              Numbers(100) + "}]}", 200},
      {"strings holding brackets, quotes and escapes",
       R"({"k\"[":["]},{","\\\"","\u2028[","{\"a\":[1]}"],"t":["x","y","z","w","v"]})", 8},
      {"whitespace between tokens", "{ \"a\" : [ 1 , [ 2 , 3 ] , { \"b\" : [ ] } , \"s\" ]\n, \"c\" : { } }", 4},
      {"keys that are numbers stay in place", R"({"2":[1,2,3,4,5,6,7,8],"1":"x","0":[9,8,7,6,5,4]})", 6},
      {"every piece size of one", R"({"a":[[1,2],[3],{"b":[4,5]}],"c":[true,false,null,-1.5e3]})", 1},
  };
  for (const auto& c : cases) {
    const auto parts = CutLargeArrays(c.text, c.piece_bytes);
    EXPECT_EQ(Reassemble(parts), Ordered::parse(c.text)) << c.name;
  }
}

TEST(CutLargeArrays, RunsStayNearThePieceSize) {
  const std::string text = R"({"keys":)" + Numbers(10000) + R"(,"texts":)" + Numbers(10000, 50000) + "}";
  const auto parts = CutLargeArrays(text, 1000);
  EXPECT_EQ(parts.skeleton, R"({"keys":[],"texts":[]})");
  ASSERT_FALSE(parts.runs.empty());
  // Elements here are at most five digits: a run that is not its array's last one was closed only
  // because the next element would not fit.
  for (std::size_t i = 0; i < parts.runs.size(); ++i) {
    EXPECT_LE(parts.runs[i].elements.size(), 1000u);
    const bool last_of_array = i + 1 == parts.runs.size() || parts.runs[i + 1].path != parts.runs[i].path;
    if (!last_of_array) {
      EXPECT_GT(parts.runs[i].elements.size(), 1000u - 6u);
    }
  }
  EXPECT_EQ(parts.runs.front().path, R"(["keys"])");
  EXPECT_EQ(parts.runs.back().path, R"(["texts"])");
}

TEST(CutLargeArrays, AnElementLongerThanAPieceTravelsWhole) {
  const std::string long_text(500, 'x');
  const std::string text = R"(["a",")" + long_text + R"(","b"])";
  const auto parts = CutLargeArrays(text, 100);
  ASSERT_EQ(parts.runs.size(), 3u);
  EXPECT_EQ(parts.runs[1].elements, "\"" + long_text + "\"");
  EXPECT_EQ(parts.runs[0].path, "[]");
}

TEST(CutLargeArrays, TextsItCannotFollowComeBackWhole) {
  const std::string texts[] = {
      R"({"a":[1,2,3)",        // an array never closed
      R"({"a":[1,2,3]} x)",    // something after the value
      R"({"a" [1,2,3]})",      // a member without its colon
      R"({"a":[1,2 3]})",      // elements without a comma
      R"({a:[1,2,3]})",        // a key without quotes
      R"(["unterminated)",
      "",
  };
  for (const auto& text : texts) {
    const auto parts = CutLargeArrays(text, 2);
    EXPECT_EQ(parts.skeleton, text);
    EXPECT_TRUE(parts.runs.empty()) << text;
  }
}

}  // namespace
}  // namespace shell
