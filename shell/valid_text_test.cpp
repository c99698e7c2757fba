#include "shell/valid_text.hpp"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

namespace shell {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MakeValidTextTest : public testing::TestWithParam<Case> {};

TEST_P(MakeValidTextTest, ReplacesEachBadByte) {
  std::string text = GetParam().in;
  MakeValidText(text);
  EXPECT_EQ(text, GetParam().out);
}

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MakeValidTextTest,
    testing::Values(Case{"empty", "", ""}, Case{"ascii_long", "abcdefghijklmnopq\n", "abcdefghijklmnopq\n"},
                    Case{"nul_alone", std::string(1, '\0'), kFffd},
                    Case{"nul_in_long_run", std::string("abcdefg\0hijklmn", 15), "abcdefg" + kFffd + "hijklmn"},
                    Case{"two_byte", "\xC3\xA9", "\xC3\xA9"}, Case{"line_separator", "\xE2\x80\xA8", "\xE2\x80\xA8"},
                    Case{"four_byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    Case{"highest_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                    Case{"lone_continuation", "\x80", kFffd}, Case{"lone_lead_at_end", "abcdefgh\xC3", "abcdefgh" + kFffd},
                    Case{"truncated_three", "\xE2\x82" "A", Times(2, kFffd) + "A"},
                    Case{"overlong_two", "\xC0\x80", Times(2, kFffd)},
                    Case{"overlong_three", "\xE0\x80\x80", Times(3, kFffd)},
                    Case{"overlong_four", "\xF0\x80\x80\x80", Times(4, kFffd)},
                    Case{"surrogate", "\xED\xA0\x80", Times(3, kFffd)},
                    Case{"above_max", "\xF4\x90\x80\x80", Times(4, kFffd)},
                    Case{"invalid_lead", "\xF5\x80", Times(2, kFffd)},
                    Case{"bad_between_runs", "abcdefghij\xFFklmnopqrs", "abcdefghij" + kFffd + "klmnopqrs"}),
    [](const auto& info) { return std::string(info.param.name); });

// On random bytes the outcome is what a JSON library's replacing decoder-encoder accepts as
// valid, and valid text is never changed.
TEST(MakeValidText, OutputIsValidAndValidInputStays) {
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {"a",        "plain run of text ", std::string(1, '\0'), "\xC3\xA9",
                                           "\xE2\x80\xA8", "\xF0\x9F\x98\x80", "\xC3",  "\xED\xA0\x80",
                                           "\x80",     "\xFF",                "\xF4\x90\x80\x80"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = std::uniform_int_distribution<int>(0, 30)(random); i > 0; --i) {
      text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    MakeValidText(text);
    ASSERT_EQ(text.find('\0'), std::string::npos);
    // The strict encoder throws on invalid UTF-8.
    ASSERT_NO_THROW(static_cast<void>(nlohmann::json(text).dump())) << round;
    std::string again = text;
    MakeValidText(again);
    ASSERT_EQ(again, text) << round;
  }
}

}  // namespace
}  // namespace shell
