/*
 * Checks that the JSON value for language records keeps its order and has bad bytes replaced, and
 * runs ToValidUtf8 over a table of good and broken sequences.
 */
#include "types/lang.hpp"

#include <gtest/gtest.h>

#include "types/utf8.hpp"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(LangJsonTest, EmptyListIsNull) {
  const auto json = types::ToJson({});
  EXPECT_TRUE(json.is_null());
  EXPECT_EQ(json.dump(), "null");
}

TEST(LangJsonTest, RecordsKeepOrderAndMemberOrder) {
  const auto json = types::ToJson({{"de_DE.js", " {\n}"}, {"en_US.js", "x"}});
  EXPECT_EQ(json.dump(),
            R"([{"FileName":"de_DE.js","FileContent":" {\n}"},{"FileName":"en_US.js","FileContent":"x"}])");
}

TEST(LangJsonTest, InvalidBytesInBothFieldsBecomeReplacementCharacters) {
  const auto json = types::ToJson({{"a\xFF.js", "\x80x"}});
  EXPECT_EQ(json[0]["FileName"], "a" + kFffd + ".js");
  EXPECT_EQ(json[0]["FileContent"], kFffd + "x");
  // The dumped text is dropped; what counts is that encoding the repaired fields throws nothing.
  EXPECT_NO_THROW(static_cast<void>(json.dump()));
}

struct Utf8Case {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class ToValidUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(ToValidUtf8Test, ReplacesEachBadByte) {
  EXPECT_EQ(types::ToValidUtf8(GetParam().in), GetParam().out);
  // What comes out must be acceptable to the JSON encoder as it stands.
  EXPECT_NO_THROW(static_cast<void>(types::ToJson({{"n", GetParam().in}}).dump()));
}

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// E0 must be followed by A0 or above, F0 by 90 or above, ED by 9F or below and F4 by 8F or below,
// so F4 8F BF BF passes and F4 90 80 80 does not. Once a lead is rejected the scan moves on by one
// byte, and the continuation bytes left behind are bad too: E0 80 80 gives three U+FFFD. Two
// inputs are split into adjacent literals because a following A or b would be read as another hex
// digit. A byte order mark is kept.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ToValidUtf8Test,
    testing::Values(Utf8Case{"ascii", "abc\n\t", "abc\n\t"}, Utf8Case{"empty", "", ""},
                    Utf8Case{"two_byte", "\xC3\xA9", "\xC3\xA9"},
                    Utf8Case{"three_byte", "\xE2\x80\xA8", "\xE2\x80\xA8"},
                    Utf8Case{"four_byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    Utf8Case{"byte_order_mark", "\xEF\xBB\xBF{", "\xEF\xBB\xBF{"},
                    Utf8Case{"highest_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                    Utf8Case{"lone_continuation", "\x80", kFffd},
                    Utf8Case{"lone_lead", "\xC3", kFffd},
                    Utf8Case{"truncated_three", "\xE2\x82" "A", Times(2, kFffd) + "A"},
                    Utf8Case{"overlong_two", "\xC0\x80", Times(2, kFffd)},
                    Utf8Case{"overlong_three", "\xE0\x80\x80", Times(3, kFffd)},
                    Utf8Case{"overlong_four", "\xF0\x80\x80\x80", Times(4, kFffd)},
                    Utf8Case{"surrogate", "\xED\xA0\x80", Times(3, kFffd)},
                    Utf8Case{"above_max", "\xF4\x90\x80\x80", Times(4, kFffd)},
                    Utf8Case{"invalid_lead", "\xF5\x80", Times(2, kFffd)},
                    Utf8Case{"ff_between", "a\xFF" "b", "a" + kFffd + "b"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
