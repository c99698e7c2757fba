#include "functions/translation_line.hpp"

#include <gtest/gtest.h>

namespace {

struct LineCase {
  const char* name;
  std::string key;
  std::string value;
  std::string line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TranslationLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(TranslationLineTest, Forms) {
  EXPECT_EQ(functions::TranslationLine(GetParam().key, GetParam().value), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TranslationLineTest,
    testing::Values(
        LineCase{"plain", "greeting", "Hallo", "greeting:'Hallo',"},
        LineCase{"apostrophe", "title", "Don't save", R"(title:'Don\'t save',)"},
        LineCase{"backslash", "path", R"(C:\dir)", R"(path:'C:\\dir',)"},
        LineCase{"line_feed", "a", "one\ntwo", R"(a:'one\ntwo',)"},
        LineCase{"carriage_return", "a", "one\r\ntwo", R"(a:'one\r\ntwo',)"},
        LineCase{"line_separator", "a", "x\xE2\x80\xA8y", R"(a:'x\u2028y',)"},
        LineCase{"paragraph_separator", "a", "x\xE2\x80\xA9y", R"(a:'x\u2029y',)"},
        LineCase{"other_three_byte_kept", "a", "\xE2\x80\xA6", "a:'\xE2\x80\xA6',"},
        LineCase{"truncated_separator_kept", "a", "x\xE2\x80", "a:'x\xE2\x80',"},
        LineCase{"double_quote_and_html_kept", "a", R"(<a href="x">)", R"(a:'<a href="x">',)"},
        LineCase{"empty_value", "a", "", "a:'',"},
        LineCase{"dotted_key", "home.title", "Home", "'home.title':'Home',"},
        LineCase{"hyphen_key", "sign-in", "x", "'sign-in':'x',"},
        LineCase{"digit_first_key", "2fa code", "x", "'2fa code':'x',"},
        LineCase{"apostrophe_key", "it's", "x", R"('it\'s':'x',)"},
        LineCase{"empty_key", "", "x", "'':'x',"},
        LineCase{"dollar_underscore_key", "_$a1", "x", "_$a1:'x',"},
        LineCase{"non_ascii_key", "gr\xC3\xB6\xC3\x9F" "e", "x", "'gr\xC3\xB6\xC3\x9F" "e':'x',"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* key;
  bool plain;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

class PlainKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(PlainKeyTest, Decides) { EXPECT_EQ(functions::IsPlainKey(GetParam().key), GetParam().plain); }

INSTANTIATE_TEST_SUITE_P(Keys, PlainKeyTest,
                         testing::Values(KeyCase{"a", true}, KeyCase{"A_b$9", true}, KeyCase{"$", true},
                                         KeyCase{"_", true}, KeyCase{"default", true}, KeyCase{"", false},
                                         KeyCase{"9a", false}, KeyCase{"a b", false}, KeyCase{"a.b", false},
                                         KeyCase{"a-b", false}, KeyCase{"a\n", false}));

}  // namespace
