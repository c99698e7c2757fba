/*
 * Checks the two JSON string writers against one shared table of inputs, so each row shows side by
 * side where they agree and where they part: on a complete lone surrogate.
 */
#include "types/json_string.hpp"

#include <gtest/gtest.h>

namespace {

struct StringCase {
  const char* name;
  std::string in;
  std::string as_bytes;    // AppendJsonString
  std::string as_decoded;  // AppendDecodedJsonString
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class JsonStringWriterTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringWriterTest, WritesBytesAndDecodedText) {
  const auto& c = GetParam();
  // The bracket already in the string shows that the writer appends and leaves earlier content
  // alone.
  std::string bytes = "[";
  types::AppendJsonString(bytes, c.in);
  EXPECT_EQ(bytes, "[" + c.as_bytes);
  std::string decoded;
  types::AppendDecodedJsonString(decoded, c.in);
  EXPECT_EQ(decoded, c.as_decoded);
}

const std::string kFffd = "\xEF\xBF\xBD";

// ED A0 80 is U+D800 and ED BF BF is U+DFFF, the two ends of the surrogate range, while ED 9F BF
// is U+D7FF just below it and is well formed. ED A0 without a third byte is no surrogate, so both
// writers give one U+FFFD per byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringWriterTest,
    testing::Values(
        StringCase{"Plain", "home.title", R"("home.title")", R"("home.title")"},
        StringCase{"Escapes", "a\"b\\c\nd\te\x01", R"("a\"b\\c\nd\te\u0001")", R"("a\"b\\c\nd\te\u0001")"},
        StringCase{"WellFormedMultibyte", "caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"",
                   "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        StringCase{"StrayByte", "a\xFFz", "\"a" + kFffd + "z\"", "\"a" + kFffd + "z\""},
        StringCase{"HighLoneSurrogate", "x\xED\xA0\x80y", "\"x" + kFffd + kFffd + kFffd + "y\"", R"("x\ud800y")"},
        StringCase{"LowLoneSurrogateAtTheEnd", "\xED\xBF\xBF", "\"" + kFffd + kFffd + kFffd + "\"", R"("\udfff")"},
        StringCase{"TruncatedSurrogate", "\xED\xA0", "\"" + kFffd + kFffd + "\"", "\"" + kFffd + kFffd + "\""},
        StringCase{"HangulBeforeTheSurrogates", "\xED\x9F\xBF", "\"\xED\x9F\xBF\"", "\"\xED\x9F\xBF\""}));

}  // namespace
