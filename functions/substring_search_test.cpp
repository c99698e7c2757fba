#include "functions/substring_search.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<bool> Occurring(const std::vector<std::string_view>& keys, std::string_view text) {
  return functions::SubstringSearch(keys).Occurring(text);
}

struct SearchCase {
  const char* name;
  std::vector<std::string_view> keys;
  std::string_view text;
  std::vector<bool> found;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SubstringSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SubstringSearchTest, FindsEveryKeyTheTextContains) {
  const auto& c = GetParam();
  EXPECT_EQ(Occurring(c.keys, c.text), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubstringSearchTest,
    testing::Values(
        SearchCase{"KeyInsideALongerWord", {"title", "subtitle", "sub"}, "subtitle:'x'", {true, true, true}},
        SearchCase{"LongerKeyAbsent", {"subtitle", "title"}, "title:'x'", {false, true}},
        SearchCase{"KeyAsASuffixReachedThroughAFailure", {"abcd", "bce", "c"}, "xabce", {false, true, true}},
        SearchCase{"OverlappingOccurrences", {"aa", "aaa", "aaaa"}, "aaa", {true, true, false}},
        SearchCase{"AtTheVeryStartAndEnd", {"start", "end"}, "start middle end", {true, true}},
        SearchCase{"EmptyKeyOccursEverywhere", {"", "x"}, "", {true, false}},
        SearchCase{"EmptyText", {"a"}, "", {false}},
        SearchCase{"SameKeyTwice", {"dup", "dup", "other"}, "a dup", {true, true, false}},
        SearchCase{"MultibyteKeys", {"\xC3\xA9t\xC3\xA9", "\xC3\xA9"}, "caf\xC3\xA9", {false, true}},
        SearchCase{"HighBytesAndNul", {std::string_view("\xFF\x00", 2), "\x80"}, std::string_view("a\xFF\x00z", 4),
                   {true, false}},
        SearchCase{"NoKeys", {}, "anything", {}}));

// Against a search of each key on its own, over texts and keys from a small alphabet, where
// keys overlap, nest and share prefixes and suffixes as much as they can.
TEST(SubstringSearchTest, AgreesWithOneSearchPerKey) {
  std::mt19937 random(20240501);
  const auto word = [&](std::size_t max_length) {
    std::string out(std::uniform_int_distribution<std::size_t>(0, max_length)(random), ' ');
    for (char& c : out) c = "abc"[std::uniform_int_distribution<int>(0, 2)(random)];
    return out;
  };
  for (int round = 0; round < 500; ++round) {
    std::vector<std::string> owned(std::uniform_int_distribution<int>(1, 30)(random));
    for (auto& key : owned) key = word(6);
    const std::vector<std::string_view> keys(owned.begin(), owned.end());
    const std::string text = word(60);
    const auto found = Occurring(keys, text);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      ASSERT_EQ(found[k], text.find(keys[k]) != std::string::npos) << "key '" << keys[k] << "' in '" << text << "'";
    }
  }
}

TEST(SubstringSearchTest, OneSearchServesManyTexts) {
  const std::vector<std::string_view> keys = {"monday", "monday_short", "friday"};
  const functions::SubstringSearch search(keys);
  EXPECT_EQ(search.Occurring("monday_short:'Mo'"), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(search.Occurring("friday:'Fr'"), (std::vector<bool>{false, false, true}));
}

}  // namespace
