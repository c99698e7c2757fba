#include "functions/json5.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace json5 = functions::json5;

// A text and what the page's JSON5 library makes of it, written as JSON.stringify writes the
// value (so a string shows with its escapes, wrapped in an array).
struct ReadCase {
  const char* name;
  std::string text;
  std::string json;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Json5ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(Json5ReadTest, GivesTheLibrarysValue) {
  const auto value = json5::Parse(GetParam().text);
  ASSERT_TRUE(value.has_value()) << value.error().Text();
  EXPECT_EQ(json5::DisplayText(*value), GetParam().json);
}

const auto kName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(
    Values, Json5ReadTest,
    testing::Values(
        ReadCase{"null", "null", "null"}, ReadCase{"true", "true", "true"}, ReadCase{"false", "false", "false"},
        ReadCase{"empty_object", "{}", "{}"}, ReadCase{"empty_array", "[]", "[]"},
        ReadCase{"nested", "{a:[1,{b:[[]]}],c:{}}", R"({"a":[1,{"b":[[]]}],"c":{}})"},
        ReadCase{"trailing_commas", "{a:[1,2,],b:{c:1,},}", R"({"a":[1,2],"b":{"c":1}})"},
        ReadCase{"reserved_words_as_names", "{null:1,true:2,Infinity:3,NaN:4}",
                 R"({"null":1,"true":2,"Infinity":3,"NaN":4})"},
        ReadCase{"dollar_underscore_digits", "{$_a1:1,_:2,$:3}", R"({"$_a1":1,"_":2,"$":3})"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Numbers, Json5ReadTest,
    testing::Values(ReadCase{"integer", "[0,7,123]", "[0,7,123]"},
                    ReadCase{"signs", "[+1,-1,+0,-0]", "[1,-1,0,0]"},
                    ReadCase{"leading_and_trailing_dot", "[.5,5.,-.5,+5.,0.,0.e1]", "[0.5,5,-0.5,5,0,0]"},
                    ReadCase{"exponents", "[1e3,1E+3,1e-3,2.5e2,.5e1,5.e1]", "[1000,1000,0.001,250,5,50]"},
                    ReadCase{"hexadecimal", "[0x1F,0XaB,-0x10,+0x0]", "[31,171,-16,0]"},
                    ReadCase{"non_finite_show_as_null", "[Infinity,-Infinity,+Infinity,NaN,-NaN,+NaN]",
                             "[null,null,null,null,null,null]"},
                    ReadCase{"overflow_and_underflow", "[1e400,-1e400,1e-400,0x1" + std::string(300, '0') + "]",
                             "[null,null,0,null]"},
                    ReadCase{"long_mantissas", "[0.000000000000000000000000000001e30,100000000000000000000000e-23]",
                             "[1,1]"},
                    ReadCase{"shortest_digits", "[0.1,0.30000000000000004,1e21,1e-7,123e-20,1.5e300]",
                             "[0.1,0.30000000000000004,1e+21,1e-7,1.23e-18,1.5e+300]"},
                    ReadCase{"plain_up_to_21_digits", "[123456789012345680000,0.000001,1234.5678]",
                             "[123456789012345680000,0.000001,1234.5678]"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Strings, Json5ReadTest,
    testing::Values(
        ReadCase{"both_quotes", R"(["a'b",'a"b'])", R"(["a'b","a\"b"])"},
        ReadCase{"single_character_escapes", R"(['\b\f\n\r\t\v\0\'\"\\'])", R"(["\b\f\n\r\t\u000b\u0000'\"\\"])"},
        ReadCase{"other_characters_escape_to_themselves", R"(['\a\q\ä\/\ '])", R"(["aqä/ "])"},
        ReadCase{"hex_and_unicode_escapes", R"(['\x41\xe4\u0041\u00e4\u20AC'])", R"(["AäAä€"])"},
        ReadCase{"escaped_pair_joins", R"(['\uD83D\uDE00','\uD83D\
\uDE00'])",
                 "[\"\xF0\x9F\x98\x80\",\"\xF0\x9F\x98\x80\"]"},
        ReadCase{"lone_surrogates_show_escaped", R"(['\uDE00\uD83D','\uD800x'])", R"(["\ude00\ud83d","\ud800x"])"},
        ReadCase{"line_continuations", "['a\\\nb','a\\\r\nb','a\\\rb','a\\\xE2\x80\xA8" "b','a\\\xE2\x80\xA9" "b']",
                 R"(["ab","ab","ab","ab","ab"])"},
        ReadCase{"unescaped_line_separators", "['a\xE2\x80\xA8" "b\xE2\x80\xA9']", "[\"a\xE2\x80\xA8" "b\xE2\x80\xA9\"]"},
        ReadCase{"zero_escape_before_non_digit", R"(['\0a'])", R"(["\u0000a"])"},
        ReadCase{"control_characters_kept", "['a\tb\x01']", R"(["a\tb\u0001"])"},
        ReadCase{"stray_bytes_read_as_replacement", "['a\xFF\xC3(\xE2\x82']",
                 "[\"a\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\"]"},
        ReadCase{"astral_characters", "['\xF0\x9F\x98\x80']", "[\"\xF0\x9F\x98\x80\"]"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    SpaceAndComments, Json5ReadTest,
    testing::Values(
        ReadCase{"comments_everywhere", "/*a*/{//b\na/**/:/***/1/*\n*/,//c\r}//d", R"({"a":1})"},
        ReadCase{"line_comment_ends_at_separators", "[//x\xE2\x80\xA8" "1,//y\xE2\x80\xA9" "2,//z\r3]", "[1,2,3]"},
        ReadCase{"comment_at_end_without_line_break", "1//x", "1"},
        ReadCase{"every_white_space", "\t\v\f \xC2\xA0\xEF\xBB\xBF\n\r\xE2\x80\xA8\xE2\x80\xA9\xE1\x9A\x80\xE2\x80\x80"
                                      "\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80[]",
                 "[]"},
        ReadCase{"stray_bytes_in_comments", "/*\xFF*/1//\xC0\n", "1"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Names, Json5ReadTest,
    testing::Values(
        ReadCase{"quoted_names_any_text", R"({'a-b':1,"":2,'\u0041':3})", R"({"a-b":1,"":2,"A":3})"},
        ReadCase{"escapes_in_identifiers", R"({\u0061b\u0063:1,\u0024:2,a\u005f:3})", R"({"abc":1,"$":2,"a_":3})"},
        ReadCase{"unicode_letters", "{\xC3\xA4:1,\xCE\xA9\xCC\x81:2,\xF0\x9D\x91\xA5:3}",
                 "{\"\xC3\xA4\":1,\"\xCE\xA9\xCC\x81\":2,\"\xF0\x9D\x91\xA5\":3}"},
        ReadCase{"joiners_continue", "{a\xE2\x80\x8C" "b\xE2\x80\x8D:1,a\\u200Cb:2}",
                 "{\"a\xE2\x80\x8C" "b\xE2\x80\x8D\":1,\"a\xE2\x80\x8C" "b\":2}"},
        ReadCase{"other_number_digits_continue", "{a\xD9\xA1:1}", "{\"a\xD9\xA1\":1}"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    MemberOrder, Json5ReadTest,
    testing::Values(
        ReadCase{"first_appearance", "{b:1,a:2,c:3}", R"({"b":1,"a":2,"c":3})"},
        ReadCase{"repeat_keeps_first_place_last_value", "{a:1,b:2,a:3,'a':4}", R"({"a":4,"b":2})"},
        ReadCase{"quoted_and_escaped_names_are_one_key", R"({abc:1,'abc':2,"\u0061bc":3,\u0061bc:4})",
                 R"({"abc":4})"},
        ReadCase{"array_indexes_first_ascending", "{b:1,'10':2,'2':3,a:4,'0':5}",
                 R"({"0":5,"2":3,"10":2,"b":1,"a":4})"},
        ReadCase{"index_limit", "{'4294967295':1,'4294967294':2,'x':3}",
                 R"({"4294967294":2,"4294967295":1,"x":3})"},
        ReadCase{"non_canonical_numbers_are_names", "{'01':1,'-1':2,'1.0':3,' 1':4,'1':5}",
                 R"({"1":5,"01":1,"-1":2,"1.0":3," 1":4})"},
        ReadCase{"repeated_index", "{'3':1,a:2,'3':3}", R"({"3":3,"a":2})"},
        ReadCase{"proto_is_a_member", "{__proto__:1,'__proto__':2,a:{__proto__:null}}",
                 R"({"__proto__":2,"a":{"__proto__":null}})"},
        ReadCase{"repeat_replaces_container", "{a:{x:1},a:[2]}", R"({"a":[2]})"},
        ReadCase{"many_members_with_repeats",
                 "{k0:0,k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11,k12:12,k13:13,"
                 "k3:'x',k13:'y','7':7,k0:'z'}",
                 R"({"7":7,"k0":"z","k1":1,"k2":2,"k3":"x","k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,)"
                 R"("k10":10,"k11":11,"k12":12,"k13":"y"})"}),
    kName);

TEST(Json5Read, TopLevelStringShowsAsItIs) {
  const auto value = json5::Parse("'a\"b\\n'");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(json5::DisplayText(*value), "a\"b\n");
}

TEST(Json5Read, UnpairedSurrogateShowsAsReplacementInPlainText) {
  const auto value = json5::Parse(R"('a\uD800b')");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(std::get<std::string>(value->data), "a\xED\xA0\x80" "b");
  EXPECT_EQ(json5::DisplayText(*value), "a\xEF\xBF\xBD" "b");
}

// Where and why the library rejects a text; line and column of the offending character, or
// just past the text's end.
struct FaultCase {
  const char* name;
  std::string text;
  std::size_t line;
  std::size_t column;
  std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Json5FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(Json5FaultTest, SaysWhereAndWhy) {
  const auto value = json5::Parse(GetParam().text);
  ASSERT_FALSE(value.has_value()) << json5::DisplayText(*value);
  EXPECT_EQ(value.error().message, GetParam().message);
  EXPECT_EQ(value.error().line, GetParam().line);
  EXPECT_EQ(value.error().column, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Structure, Json5FaultTest,
    testing::Values(
        FaultCase{"empty", "", 1, 1, "invalid end of input"},
        FaultCase{"only_space", " \n // x\n", 3, 1, "invalid end of input"},
        FaultCase{"semicolon_after_object", "{\n  a: 1,\n};\n", 3, 2, "invalid character ';'"},
        FaultCase{"second_value", "{} {}", 1, 4, "invalid character '{'"},
        FaultCase{"module_exports", "module.exports = {}", 1, 1, "invalid character 'm'"},
        FaultCase{"unclosed_object", "{a:1", 1, 5, "invalid end of input"},
        FaultCase{"unclosed_array", "[1,", 1, 4, "invalid end of input"},
        FaultCase{"missing_colon", "{a 1}", 1, 4, "invalid character '1'"},
        FaultCase{"missing_value", "{a:}", 1, 4, "invalid character '}'"},
        FaultCase{"missing_comma", "[1 2]", 1, 4, "invalid character '2'"},
        FaultCase{"leading_comma", "[,1]", 1, 2, "invalid character ','"},
        FaultCase{"double_comma", "{a:1,,}", 1, 6, "invalid character ','"},
        FaultCase{"wrong_closer", "{a:1]", 1, 5, "invalid character ']'"},
        FaultCase{"number_name", "{1:1}", 1, 2, "invalid character '1'"},
        FaultCase{"hyphen_in_name", "{a-b:1}", 1, 3, "invalid character '-'"},
        FaultCase{"dot_in_name", "{a.b:1}", 1, 3, "invalid character '.'"},
        FaultCase{"column_counts_characters", "{\xC3\xA4\xF0\x9F\x98\x80:1}", 1, 3, "invalid character '\xF0\x9F\x98\x80'"},
        FaultCase{"stray_byte", "[\xFF]", 1, 2, "invalid character '\xEF\xBF\xBD'"},
        FaultCase{"stray_bytes_count_one_column_each", "'\xFF\xFF'x", 1, 5, "invalid character 'x'"},
        FaultCase{"lines_are_line_feeds", "\r\n\r\n  x", 3, 3, "invalid character 'x'"},
        FaultCase{"carriage_returns_are_no_lines", "\r\r x", 1, 4, "invalid character 'x'"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Tokens, Json5FaultTest,
    testing::Values(
        FaultCase{"short_literal", "nul", 1, 4, "invalid end of input"},
        FaultCase{"wrong_literal", "tru3", 1, 4, "invalid character '3'"},
        FaultCase{"undefined", "undefined", 1, 1, "invalid character 'u'"},
        FaultCase{"literal_glued_to_value", "[truefalse]", 1, 6, "invalid character 'f'"},
        FaultCase{"sign_alone", "-", 1, 2, "invalid end of input"},
        FaultCase{"space_after_sign", "- 1", 1, 2, "invalid character ' '"},
        FaultCase{"double_sign", "+-1", 1, 2, "invalid character '-'"},
        FaultCase{"leading_zero", "01", 1, 2, "invalid character '1'"},
        FaultCase{"dot_alone", ".", 1, 2, "invalid end of input"},
        FaultCase{"dot_exponent", ".e1", 1, 2, "invalid character 'e'"},
        FaultCase{"exponent_without_digits", "1e+", 1, 4, "invalid end of input"},
        FaultCase{"exponent_letter", "1ex", 1, 3, "invalid character 'x'"},
        FaultCase{"hex_without_digits", "0xg", 1, 3, "invalid character 'g'"},
        FaultCase{"hex_fraction", "0x1.5", 1, 4, "invalid character '.'"},
        FaultCase{"short_infinity", "-Inf", 1, 5, "invalid end of input"},
        FaultCase{"lowercase_nan", "nan", 1, 2, "invalid character 'a'"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    Strings, Json5FaultTest,
    testing::Values(
        FaultCase{"unclosed", "'abc", 1, 5, "invalid end of input"},
        FaultCase{"line_feed_inside", "'a\nb'", 1, 3, "invalid character '\\n'"},
        FaultCase{"carriage_return_inside", "['a\rb']", 1, 4, "invalid character '\\r'"},
        FaultCase{"digit_escape", R"('\1')", 1, 3, "invalid character '1'"},
        FaultCase{"zero_before_digit", R"('\01')", 1, 4, "invalid character '1'"},
        FaultCase{"short_hex_escape", R"('\x4')", 1, 5, "invalid character '\\''"},
        FaultCase{"bad_unicode_escape", R"('\u12x4')", 1, 6, "invalid character 'x'"},
        FaultCase{"backslash_at_end", "'\\", 1, 3, "invalid end of input"},
        FaultCase{"control_character_shown_in_hex", "[\x01]", 1, 2, "invalid character '\\x01'"},
        FaultCase{"nul_shown_escaped", std::string("[\0]", 3), 1, 2, "invalid character '\\0'"},
        FaultCase{"separator_shown_escaped", "[\xE2\x80\xA8x]", 1, 3, "invalid character 'x'"}),
    kName);

INSTANTIATE_TEST_SUITE_P(
    NamesAndComments, Json5FaultTest,
    testing::Values(
        FaultCase{"escape_not_unicode", R"({\x61:1})", 1, 3, "invalid character 'x'"},
        FaultCase{"escaped_digit_cannot_start", R"({\u0031a:1})", 1, 2, "invalid identifier character"},
        FaultCase{"escaped_hyphen_cannot_continue", R"({ab\u002d:1})", 1, 4, "invalid identifier character"},
        FaultCase{"escaped_surrogate", R"({a\uD800:1})", 1, 3, "invalid identifier character"},
        FaultCase{"combining_mark_cannot_start", "{\xCC\x81:1}", 1, 2, "invalid character '\xCC\x81'"},
        FaultCase{"unclosed_block_comment", "/* x", 1, 5, "invalid end of input"},
        FaultCase{"lone_slash", "[1/]", 1, 4, "invalid character ']'"},
        FaultCase{"slash_at_end", "1/", 1, 3, "invalid end of input"},
        FaultCase{"hash_comment", "# x\n{}", 1, 1, "invalid character '#'"},
        FaultCase{"no_break_space_is_not_in_names", "{a\xC2\xA0" "b:1}", 1, 4, "invalid character 'b'"}),
    kName);

TEST(Json5Fault, TextGivesLineColumnAndReason) {
  EXPECT_EQ((json5::Fault{"invalid character ';'", 3, 2}).Text(), "line 3, column 2: invalid character ';'");
}

std::string Nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(Json5Depth, ReadsUpToTheLimit) {
  EXPECT_TRUE(json5::Parse(Nested(json5::kMaxDepth, "[", "]")).has_value());
  const auto objects = json5::Parse(Nested(json5::kMaxDepth - 1, "{a:", "}").insert(json5::kMaxDepth * 3 - 3, "{}"));
  EXPECT_TRUE(objects.has_value()) << objects.error().Text();
}

TEST(Json5Depth, DeeperIsAFaultAtTheFirstBracketTooMany) {
  const auto value = json5::Parse(Nested(json5::kMaxDepth + 1, "[", "]"));
  ASSERT_FALSE(value.has_value());
  EXPECT_EQ(value.error().message, "nesting deeper than 1000 levels");
  EXPECT_EQ(value.error().line, 1u);
  EXPECT_EQ(value.error().column, json5::kMaxDepth + 1);
}

TEST(Json5Depth, FarTooDeepTextsFailWithoutHarm) {
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{a:", "}"}, std::pair{"[{a:", "}]"}}) {
    const auto value = json5::Parse(Nested(200'000, open, close));
    ASSERT_FALSE(value.has_value()) << open;
    EXPECT_EQ(value.error().message, "nesting deeper than 1000 levels") << open;
  }
}

std::uint64_t BitsOf(const std::string& text) {
  const auto value = json5::Parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? std::bit_cast<std::uint64_t>(std::get<double>(value->data)) : 0;
}

TEST(Json5Numbers, KeepSignOfZero) {
  EXPECT_EQ(BitsOf("-0"), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(BitsOf("-0x0"), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(BitsOf("-.0e5"), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(BitsOf("-1e-400"), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(BitsOf("+0"), 0u);
}

TEST(Json5Numbers, RoundLikePageScript) {
  // Past 2^53 hexadecimal digits round to nearest, ties to even, as Number('0x...') does.
  EXPECT_EQ(std::get<double>(json5::Parse("0x20000000000001")->data), 9007199254740992.0);
  EXPECT_EQ(std::get<double>(json5::Parse("0x20000000000003")->data), 9007199254740996.0);
  EXPECT_EQ(std::get<double>(json5::Parse("2e-324")->data), 0.0);
  EXPECT_EQ(std::get<double>(json5::Parse("3e-324")->data), 4.9406564584124654e-324);
  EXPECT_TRUE(std::isnan(std::get<double>(json5::Parse("-NaN")->data)));
}

// Each member's span is where its value's text stands, its last occurrence when repeated.
struct SpanCase {
  const char* name;
  std::string text;
  std::vector<std::string> spans;  // in member order
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class Json5SpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(Json5SpanTest, CoversTheValueText) {
  const std::string& text = GetParam().text;
  const auto value = json5::Parse(text);
  ASSERT_TRUE(value.has_value()) << value.error().Text();
  std::vector<std::string> spans;
  for (const auto& member : std::get<json5::Object>(value->data)) {
    spans.push_back(text.substr(member.value_begin, member.value_end - member.value_begin));
  }
  EXPECT_EQ(spans, GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Json5SpanTest,
    testing::Values(
        SpanCase{"every_kind", "{a:'x\\'y', b : -1.5e3 , c:[1, {d:2}],e:{},f:null,g:true,h:-Infinity}",
                 {"'x\\'y'", "-1.5e3", "[1, {d:2}]", "{}", "null", "true", "-Infinity"}},
        SpanCase{"comments_stay_outside", "{a:/*x*/'v'/*y*/,b://z\n2\n}", {"'v'", "2"}},
        SpanCase{"repeat_takes_last_span", "{a:'first',b:2,a:  'last'}", {"'last'", "2"}},
        SpanCase{"index_members_keep_their_spans", "{b:'x','1':'one'}", {"'one'", "'x'"}},
        SpanCase{"bytes_not_characters", "{\xC3\xA4:'\xE2\x82\xAC',b:'\xF0\x9F\x98\x80'}",
                 {"'\xE2\x82\xAC'", "'\xF0\x9F\x98\x80'"}}),
    kName);

TEST(Json5Spans, NestedMembersCountFromTheWholeText) {
  const std::string text = "{outer: {inner: 'v'}}";
  const auto value = json5::Parse(text);
  ASSERT_TRUE(value.has_value());
  const auto& outer = std::get<json5::Object>(value->data).at(0);
  const auto& inner = std::get<json5::Object>(outer.value.data).at(0);
  EXPECT_EQ(text.substr(inner.value_begin, inner.value_end - inner.value_begin), "'v'");
}

}  // namespace

namespace {

namespace json5 = functions::json5;

TEST(Json5FaultAt, CountsLikeTheReader) {
  const std::string text = "a\n\xC3\xA4\xFF" "b\nc";
  const json5::Fault fault = json5::FaultAt(text, 5, "why");
  EXPECT_EQ(fault.Text(), "line 2, column 3: why");
  EXPECT_EQ(json5::FaultAt(text, text.size(), "end").Text(), "line 3, column 2: end");
  EXPECT_EQ(json5::FaultAt(text, 0, "start").Text(), "line 1, column 1: start");
}

// The quick member list agrees with the whole tree: same members, order, spans and texts.
class Json5ReadMembersTest : public testing::TestWithParam<std::string> {};

TEST_P(Json5ReadMembersTest, AgreesWithTheTree) {
  const std::string& text = GetParam();
  const auto tree = json5::Parse(text);
  const auto quick = json5::ReadMembers(text);
  ASSERT_TRUE(tree.has_value()) << tree.error().Text();
  ASSERT_TRUE(quick.has_value()) << quick.error().Text();
  ASSERT_TRUE(quick->is_object);
  const auto& members = std::get<json5::Object>(tree->data);
  ASSERT_EQ(quick->members.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const json5::MemberView& view = quick->members[i];
    SCOPED_TRACE(members[i].key);
    EXPECT_EQ(view.key, members[i].key);
    EXPECT_EQ(view.value_begin, members[i].value_begin);
    EXPECT_EQ(view.value_end, members[i].value_end);
    const auto* string = std::get_if<std::string>(&members[i].value.data);
    EXPECT_EQ(view.is_string, string != nullptr);
    if (string != nullptr) {
      EXPECT_EQ(view.text, *string);
    }
    EXPECT_EQ(json5::DisplayText(view, text), json5::DisplayText(members[i].value));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Json5ReadMembersTest,
    testing::Values(" {\n  a:'x',\n  'b.c':\"y\",\n}\n",
                    "{b:1,a:'2',b:'3','1':[4,{x:5}],c:{d:null},e:true,f:-Infinity,g:'\\uD800'}",
                    R"({'k\'ey':'v\'al',\u0061b:'\x41\
B','':''})",
                    "{k0:0,k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11,k12:12,k13:13,k3:'x','7':7}"));

TEST(Json5ReadMembers, ViewsPointIntoTheTextUnlessEscapesChangedThem) {
  const std::string text = R"({plain:'text','esc\'aped':'te\x78t'})";
  auto quick = json5::ReadMembers(text);
  ASSERT_TRUE(quick.has_value());
  const auto inside = [&](std::string_view view) {
    return view.data() >= text.data() && view.data() + view.size() <= text.data() + text.size();
  };
  const json5::Members moved = std::move(*quick);
  ASSERT_EQ(moved.members.size(), 2u);
  EXPECT_TRUE(inside(moved.members[0].key));
  EXPECT_TRUE(inside(moved.members[0].text));
  EXPECT_FALSE(inside(moved.members[1].key));
  EXPECT_FALSE(inside(moved.members[1].text));
  EXPECT_EQ(moved.members[1].key, "esc'aped");
  EXPECT_EQ(moved.members[1].text, "text");
}

struct NotObjectCase {
  const char* name;
  std::string text;
  std::size_t value_begin;
};

void PrintTo(const NotObjectCase& c, std::ostream* os) { *os << c.name; }

class Json5NotObjectTest : public testing::TestWithParam<NotObjectCase> {};

TEST_P(Json5NotObjectTest, SaysWhereTheValueStarts) {
  const auto quick = json5::ReadMembers(GetParam().text);
  ASSERT_TRUE(quick.has_value()) << quick.error().Text();
  EXPECT_FALSE(quick->is_object);
  EXPECT_TRUE(quick->members.empty());
  EXPECT_EQ(quick->value_begin, GetParam().value_begin);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Json5NotObjectTest,
    testing::Values(NotObjectCase{"array_of_objects", " [{a:1},{b:'x'}]", 1},
                    NotObjectCase{"string", "/* c */ 'text'", 8}, NotObjectCase{"number", "\n-1", 1},
                    NotObjectCase{"null", "null", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json5ReadMembers, FaultsAsTheTreeDoes) {
  for (const std::string text : {"{a:1;}", "{a:'x\n'}", "", "{a:[}", "{\\u0031:1}"}) {
    const auto tree = json5::Parse(text);
    const auto quick = json5::ReadMembers(text);
    ASSERT_FALSE(tree.has_value()) << text;
    ASSERT_FALSE(quick.has_value()) << text;
    EXPECT_EQ(quick.error().Text(), tree.error().Text());
  }
  const auto deep = json5::ReadMembers("{a:" + std::string(5000, '[') + std::string(5000, ']') + "}");
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error().message, "nesting deeper than 1000 levels");
}

}  // namespace
