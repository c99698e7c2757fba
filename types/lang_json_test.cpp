/*
 * Checks the JSON text of language records in two ways: against fixed strings, and against
 * TreeText, which builds the same value with nlohmann's library and dumps it. The fixed cases pin
 * down single escapes and bad bytes; the random test then mixes them at changing offsets.
 * Agreement with the tree depends on ToValidUtf8 and the writer replacing the same bytes, one
 * U+FFFD for each.
 */
#include "types/lang.hpp"

#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "types/utf8.hpp"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

// The records' text as a JSON tree writes it: each field made valid UTF-8 first, then dumped.
// The direct writer must give the same bytes, so the page sees exactly what it always saw.
std::string TreeText(const std::vector<types::Lang>& langs) {
  if (langs.empty()) return nlohmann::ordered_json(nullptr).dump();
  auto list = nlohmann::ordered_json::array();
  for (const auto& lang : langs) {
    // ordered_json keeps members as inserted; plain json sorts them by name and would put
    // FileContent before FileName.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    // By default dump throws on invalid UTF-8, so raw bytes from a field cannot be stored as they
    // are.
    record["FileName"] = types::ToValidUtf8(lang.FileName);
    record["FileContent"] = types::ToValidUtf8(lang.FileContent);
    list.push_back(std::move(record));
  }
  return list.dump();
}

TEST(LangJsonTest, EmptyListIsNull) {
  const auto text = types::ToJsonText({});
  EXPECT_EQ(text, "null");
  EXPECT_TRUE(nlohmann::json::parse(text).is_null());
}

TEST(LangJsonTest, RecordsKeepOrderAndMemberOrder) {
  EXPECT_EQ(types::ToJsonText({{"de_DE.js", " {\n}"}, {"en_US.js", "x"}}),
            R"([{"FileName":"de_DE.js","FileContent":" {\n}"},{"FileName":"en_US.js","FileContent":"x"}])");
}

TEST(LangJsonTest, InvalidBytesInBothFieldsBecomeReplacementCharacters) {
  const auto json = nlohmann::json::parse(types::ToJsonText({{"a\xFF.js", "\x80x"}}));
  EXPECT_EQ(json[0]["FileName"], "a" + kFffd + ".js");
  EXPECT_EQ(json[0]["FileContent"], kFffd + "x");
}

struct EscapeCase {
  const char* name;
  std::string in;
  std::string out;  // the JSON string as written, quotes included
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class JsonStringTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, WritesTheLibrarysEscapes) {
  const auto text = types::ToJsonText({{"n", GetParam().in}});
  // The fixed text still catches a change in which the writer and the tree move together.
  EXPECT_EQ(text, R"([{"FileName":"n","FileContent":)" + GetParam().out + "}]");
  EXPECT_EQ(text, TreeText({{"n", GetParam().in}}));
}

// The other_controls case passes its length because the leading NUL would otherwise end the string
// at once. DEL, the slash, U+2028 and U+2029 go out unescaped. The long runs put the special byte
// right after 16 or 8 plain bytes, where a scan by eight-byte words has to hand over to single
// bytes. The sequence cut at the end gives one U+FFFD for each of its three bytes.
INSTANTIATE_TEST_SUITE_P(
    Escapes, JsonStringTest,
    testing::Values(EscapeCase{"empty", "", R"("")"}, EscapeCase{"quote", "a\"b", R"("a\"b")"},
                    EscapeCase{"backslash", "\\", R"("\\")"},
                    EscapeCase{"named_controls", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    EscapeCase{"other_controls", std::string("\x00\x01\x1f\x0b", 4), R"("\u0000\u0001\u001f\u000b")"},
                    EscapeCase{"delete_and_slash", "\x7f/", "\"\x7f/\""},
                    EscapeCase{"line_separators", "\xE2\x80\xA8\xE2\x80\xA9", "\"\xE2\x80\xA8\xE2\x80\xA9\""},
                    EscapeCase{"escape_after_long_plain_run", "abcdefghijklmnop\"q", R"("abcdefghijklmnop\"q")"},
                    EscapeCase{"bad_byte_after_long_plain_run", "abcdefgh\xC3", "\"abcdefgh" + kFffd + "\""},
                    EscapeCase{"truncated_at_end", "\xF0\x9F\x98", "\"" + kFffd + kFffd + kFffd + "\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Random byte strings drawn to hit every path: long plain runs (the fast path), escapes,
// well-formed and broken multi-byte sequences, at every alignment.
std::string RandomBytes(std::mt19937& random) {
  // Neighbouring pieces can join: \xC3 followed by \x80 is the well-formed U+00C0, though each
  // alone is bad. About one draw in four takes a random byte instead of a piece.
  static const std::vector<std::string> kPieces = {
      "a",    "plain text run ", "\"", "\\", "\n", "\r\n", "\t", std::string(1, '\0'), "\x1f", "\x7f",
      "\xC3\xA9", "\xE2\x80\xA8", "\xF0\x9F\x98\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80",
      "\xC0\x80", "\x80", "\xFF", "\xF5"};
  std::string out;
  const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
  for (int i = 0; i < pieces; ++i) {
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      out.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
    } else {
      out += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(random)];
    }
  }
  return out;
}

TEST(LangJsonTest, SameTextAsTheTreeOnRandomBytes) {
  // The fixed seed repeats the same inputs on each run with the same standard library, so a
  // reported round can be reached again.
  std::mt19937 random(20240501);
  for (int round = 0; round < 3000; ++round) {
    // Zero records are drawn too; the text is then null and the loop over the parsed records does
    // not run.
    std::vector<types::Lang> langs(std::uniform_int_distribution<int>(0, 3)(random));
    for (auto& lang : langs) lang = {RandomBytes(random), RandomBytes(random)};
    const auto text = types::ToJsonText(langs);
    ASSERT_EQ(text, TreeText(langs)) << "round " << round;
    // The page decodes it: what comes back is each field made valid.
    const auto parsed = nlohmann::json::parse(text);
    for (std::size_t i = 0; i < langs.size(); ++i) {
      ASSERT_EQ(parsed[i]["FileContent"], types::ToValidUtf8(langs[i].FileContent)) << "round " << round;
    }
  }
}

}  // namespace
