/*
 * Runs both cleaners over a fixed table of byte sequences and over random mixes of good and bad
 * pieces. A table row gives one input and the two outputs expected, which differ only where the
 * input holds a NUL byte. The random part needs no expected text: it asks a JSON encoder whether
 * the result is valid UTF-8, and runs each cleaner on its own output to see that nothing changes
 * any more.
 */
#include "types/utf8.hpp"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

namespace types {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* name;
  std::string in;
  std::string utf8;  // ToValidUtf8
  std::string text;  // MakeValidText: NUL bytes replaced too
};

// For inputs without a NUL byte, where both functions must give the same text.
Case Same(const char* name, std::string in, std::string out) { return {name, std::move(in), out, out}; }

// Makes a failing case print its name rather than its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ValidUtf8Test : public testing::TestWithParam<Case> {};

TEST_P(ValidUtf8Test, ReplacesEachBadByteOnce) {
  EXPECT_EQ(ToValidUtf8(GetParam().in), GetParam().utf8);
  std::string text = GetParam().in;
  MakeValidText(text);
  EXPECT_EQ(text, GetParam().text);
}

// Strings with a NUL inside are given their length, since the plain constructor would stop at it:
// 7 + 1 + 7 = 15 bytes. The literal in truncated_three is split because a hex escape takes in
// every hex digit after it, the A included. There E2 82 lacks its third byte, so both bytes are
// replaced and A stays.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ValidUtf8Test,
    testing::Values(Same("empty", "", ""), Same("ascii", "abc\n\t", "abc\n\t"),
                    Same("ascii_long", "abcdefghijklmnopq\n", "abcdefghijklmnopq\n"),
                    Case{"nul_alone", std::string(1, '\0'), std::string(1, '\0'), kFffd},
                    Case{"nul_in_long_run", std::string("abcdefg\0hijklmn", 15), std::string("abcdefg\0hijklmn", 15),
                         "abcdefg" + kFffd + "hijklmn"},
                    Same("two_byte", "\xC3\xA9", "\xC3\xA9"), Same("line_separator", "\xE2\x80\xA8", "\xE2\x80\xA8"),
                    Same("four_byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"),
                    Same("byte_order_mark", "\xEF\xBB\xBF{", "\xEF\xBB\xBF{"),
                    Same("highest_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"),
                    Same("lone_continuation", "\x80", kFffd), Same("lone_lead", "\xC3", kFffd),
                    Same("lone_lead_at_end", "abcdefgh\xC3", "abcdefgh" + kFffd),
                    Same("truncated_three", "\xE2\x82" "A", Times(2, kFffd) + "A"),
                    Same("overlong_two", "\xC0\x80", Times(2, kFffd)),
                    Same("overlong_three", "\xE0\x80\x80", Times(3, kFffd)),
                    Same("overlong_four", "\xF0\x80\x80\x80", Times(4, kFffd)),
                    Same("surrogate", "\xED\xA0\x80", Times(3, kFffd)),
                    Same("above_max", "\xF4\x90\x80\x80", Times(4, kFffd)),
                    Same("invalid_lead", "\xF5\x80", Times(2, kFffd)),
                    Same("bad_between_runs", "abcdefghij\xFFklmnopqrs", "abcdefghij" + kFffd + "klmnopqrs")),
    [](const auto& info) { return std::string(info.param.name); });

// On random bytes the outcome is what a strict JSON encoder accepts, and valid text is never
// changed.
TEST(MakeValidText, OutputIsValidAndValidInputStays) {
  // A fixed seed, so that the round a failure names can be run again.
  std::mt19937 random(7);
  // Neighbours can join up: C3 followed by 80 is a well-formed sequence, which must then be kept.
  const std::vector<std::string> pieces = {"a",        "plain run of text ", std::string(1, '\0'), "\xC3\xA9",
                                           "\xE2\x80\xA8", "\xF0\x9F\x98\x80", "\xC3",  "\xED\xA0\x80",
                                           "\x80",     "\xFF",                "\xF4\x90\x80\x80"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = std::uniform_int_distribution<int>(0, 30)(random); i > 0; --i) {
      text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    const std::string utf8 = ToValidUtf8(text);
    ASSERT_NO_THROW(static_cast<void>(nlohmann::json(utf8).dump())) << round;  // throws on invalid UTF-8
    ASSERT_EQ(ToValidUtf8(utf8), utf8) << round;
    MakeValidText(text);
    ASSERT_EQ(text.find('\0'), std::string::npos);
    ASSERT_NO_THROW(static_cast<void>(nlohmann::json(text).dump())) << round;
    std::string again = text;
    MakeValidText(again);
    ASSERT_EQ(again, text) << round;
  }
}

}  // namespace
}  // namespace types
