/*
 * Pins down what adding, replacing and placing members gives, by comparing bytes, refusal texts
 * and place texts in memory, without running the written files as modules. One table drives
 * WithMembersAdded alone and holds, for each case, the exact result or a piece of the refusal. A
 * second table sends one input through QuickMembersAdded, the overload that takes a LanguageFile
 * and the overload that takes a syntax, and requires their outcomes to agree. The last tests check
 * WithValueReplacedAt and PlaceOf on short literals. The tests share no state, so their order does
 * not matter.
 */
#include "functions/member_write.hpp"

#include "functions/lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace functions {
namespace {

constexpr auto kJs = FileSyntax::kJavaScript;
constexpr auto kTs = FileSyntax::kTypeScript;
constexpr auto kJson = FileSyntax::kJson;

struct AddCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  FileSyntax syntax;
  std::string before;
  // Added in one call, and their order shows in the result. In MissingSectionsAreMade, retry and
  // cancel both need el.upload, which is created once and holds them in the order given. The last
  // of them takes no comma because that file writes none before a closing brace, while the new
  // section itself takes one because a follows it.
  std::vector<PathValue> members;
  std::string after;  // exactly; or, for a refusal, "refused: " and a part of the reason
};

class AddsMembers : public testing::TestWithParam<AddCase> {};

TEST_P(AddsMembers, InTheFilesOwnStyleChangingNothingElse) {
  const AddCase& c = GetParam();
  auto after = WithMembersAdded(c.before, c.syntax, c.members);
  // No expected file starts with this prefix, so one field can serve both outcomes. The prefix is
  // 9 bytes long, which is why substr(9) below leaves just the part of the reason to look for.
  if (c.after.starts_with("refused: ")) {
    // The message after << is evaluated only when the assertion fails, that is, when there is a
    // value to print. The same holds for error() in the opposite check below.
    ASSERT_FALSE(after) << *after;
    EXPECT_NE(after.error().text.find(c.after.substr(9)), std::string::npos) << after.error().text;
    return;
  }
  ASSERT_TRUE(after) << after.error().text;
  // Compares the whole file, so a changed line end, indent or comma far from the new member fails
  // the case too.
  EXPECT_EQ(*after, c.after);
}

// The length cases sit on both sides of the limit. In LongestNewLine the text is 8 bytes short of
// kMaxLineBytes and its surroundings add 8, so the line just fits; one more x in NewLineTooLong
// makes it 65536 bytes. InlineObjectGrowsTooLong shows that the whole resulting line counts: the
// old line has 26 bytes, the member adds 7 around a text of kMaxLineBytes - 20, and the sum is 13
// over, though the member alone would fit.
INSTANTIATE_TEST_SUITE_P(
    MemberWrite, AddsMembers,
    testing::Values(
        AddCase{"FlatAfterTheOpeningLine", kJs, "export default {\n  a:'A',\n};\n", {{{"b"}, "B"}},
                "export default {\n  b:'B',\n  a:'A',\n};\n"},
        AddCase{"InsideANestedSection", kJs,
                "export default {\n  el: {\n    datepicker: {\n      now: 'Now',\n    },\n  },\n};\n",
                {{{"el", "datepicker", "week"}, "Week"}},
                "export default {\n  el: {\n    datepicker: {\n      week: 'Week',\n      now: 'Now',\n    },\n  },\n};\n"},
        AddCase{"MissingSectionsAreMade", kJs, "export default {\n\tel: {\n\t\ta: \"A\"\n\t}\n}\n",
                {{{"el", "upload", "retry"}, "Retry"}, {{"el", "upload", "cancel"}, "Cancel"}},
                "export default {\n\tel: {\n\t\tupload: {\n\t\t\tretry: \"Retry\",\n\t\t\tcancel: \"Cancel\"\n\t\t},\n"
                "\t\ta: \"A\"\n\t}\n}\n"},
        AddCase{"CrlfAndByteOrderMarkKept", kJs, "\xEF\xBB\xBF" "export default {\r\n  a: 'A',\r\n};\r\n",
                {{{"b"}, "B"}}, "\xEF\xBB\xBF" "export default {\r\n  b: 'B',\r\n  a: 'A',\r\n};\r\n"},
        AddCase{"QuotedKeysStayQuoted", kJs, "module.exports = {\n  \"a\": \"A\",\n  \"b\": \"B\"\n};\n",
                {{{"c"}, "it's"}}, "module.exports = {\n  \"c\": \"it's\",\n  \"a\": \"A\",\n  \"b\": \"B\"\n};\n"},
        AddCase{"KeysThatNeedQuotes", kJs, "export default {\n  a: 'A',\n}\n", {{{"home.title"}, "Don't"}},
                "export default {\n  'home.title': 'Don\\'t',\n  a: 'A',\n}\n"},
        AddCase{"TypeScriptAsConst", kTs, "const en = {\n  a: 'A',\n} as const;\nexport default en;\n",
                {{{"b"}, "B"}}, "const en = {\n  b: 'B',\n  a: 'A',\n} as const;\nexport default en;\n"},
        AddCase{"JsonStaysStrict", kJson, "{\n    \"a\": \"A\",\n    \"el\": {\n        \"b\": \"B\"\n    }\n}",
                {{{"el", "c"}, "C \"q\""}, {{"d", "e"}, "E"}},
                "{\n    \"d\": {\n        \"e\": \"E\"\n    },\n    \"a\": \"A\",\n    \"el\": {\n        \"c\": \"C \\\"q\\\"\",\n"
                "        \"b\": \"B\"\n    }\n}"},
        AddCase{"EmptyJsonObject", kJson, "{\n}\n", {{{"a"}, "A"}}, "{\n  \"a\": \"A\"\n}\n"},
        AddCase{"ObjectOnOneLine", kJs, "export default { el: { a: 'A' } };\n", {{{"el", "b"}, "B"}},
                "export default { el: { b: 'B', a: 'A' } };\n"},
        AddCase{"EmptyObjectOnOneLine", kJs, "export default {\n  el: {},\n};\n", {{{"el", "b"}, "B"}},
                "export default {\n  el: { b: 'B' },\n};\n"},
        AddCase{"CommentAfterTheBrace", kJs, "export default { // texts\n  a: 'A'\n}\n", {{{"b"}, "B"}},
                "export default { // texts\n  b: 'B',\n  a: 'A'\n}\n"},
        AddCase{"HeldAlready", kJs, "export default {\n  el: { a: 'A' },\n};\n", {{{"el", "a"}, "X"}},
                "refused: already holds the key el.a"},
        AddCase{"BelowAText", kJs, "export default {\n  el: 'E',\n};\n", {{{"el", "a"}, "X"}},
                "refused: el holds a value, not a section"},
        AddCase{"GivenTwice", kJs, "export default {\n};\n", {{{"a"}, "X"}, {{"a"}, "Y"}}, "refused: given twice"},
        AddCase{"ProtoRefused", kJs, "export default {\n};\n", {{{"__proto__"}, "X"}}, "refused: __proto__"},
        // "  a: '" and "'," around the text: 8 bytes.
        AddCase{"LongestNewLine", kJs, "export default {\n  b: 'B',\n};\n",
                {{{"a"}, std::string(kMaxLineBytes - 8, 'x')}},
                "export default {\n  a: '" + std::string(kMaxLineBytes - 8, 'x') + "',\n  b: 'B',\n};\n"},
        AddCase{"NewLineTooLong", kJs, "export default {\n  b: 'B',\n};\n",
                {{{"a"}, std::string(kMaxLineBytes - 7, 'x')}}, "refused: the new line is longer than 65535 bytes"},
        AddCase{"NewSectionLineTooLong", kJs, "export default {\n  b: 'B',\n};\n",
                {{{"s", "a"}, std::string(kMaxLineBytes, 'x')}}, "refused: the new line is longer than 65535 bytes"},
        AddCase{"InlineObjectGrowsTooLong", kJs, "export default { b: 'B' };\n",
                {{{"a"}, std::string(kMaxLineBytes - 20, 'x')}}, "refused: the new line is longer than 65535 bytes"},
        AddCase{"AnEmptyMemberName", kJs, "export default {\n  names: {\n    text: 'Text',\n  },\n};\n",
                {{{"names", ""}, "Box"}}, "export default {\n  names: {\n    '': 'Box',\n    text: 'Text',\n  },\n};\n"},
        AddCase{"UnreadableFile", kJs, "export default {\n  a: 'A'\n  b: 'B'\n};\n", {{{"c"}, "C"}},
                "refused: the file does not read: line 3, column 3"}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// A large object whose later members are written otherwise than its first: only the full
// reading's sample of a file's habits decides how a new member looks.
std::string ManyMembers(std::size_t count, const std::string& late_key_quote) {
  std::string text = "export default {\n";
  // With a count of 1200, k0 to k599 are written like k0: 'T', and k600 to k1199 like 'k600':"T",
  // when the late quote is a single one. The key quotes, the text quotes and the space after the
  // colon thus all change halfway.
  for (std::size_t i = 0; i < count; ++i) {
    const std::string key = "k" + std::to_string(i);
    text += i < count / 2 ? "  " + key + ": 'T',\n" : "  " + late_key_quote + key + late_key_quote + ":\"T\",\n";
  }
  return text + "};\n";
}

struct SameCase {
  // Shown just in the failure trace, so unlike AddCase's name it may hold spaces and punctuation.
  const char* what;
  FileSyntax syntax;
  std::string before;
  std::vector<PathValue> members;
  bool quick = true;  // whether the quick placement takes it; else it leaves it to the full reading
};

// A plain file is placed into without its tree, byte for byte as placing by the full reading
// places; what the quick placement cannot be sure of it leaves to the full reading, which then
// writes or refuses as it would alone.
TEST(MemberWrite, PlacingAPlainFileQuicklyWritesWhatTheFullReadingWrites) {
  // Offers the different kinds of place in one file: the top level, a section over several lines,
  // an object on one line and an empty object.
  const std::string nested =
      "export default {\n  title: 'T',\n  el: {\n    upload: {\n      hint: 'H',\n    },\n    inline: { x: 'X' },\n"
      "    empty: {},\n  },\n};\n";
  // The cases marked false are those the quick placement must decline. For example, a together
  // with a.b would make a both a text and a section, and 70000 bytes of x alone exceed the line
  // limit.
  const std::vector<SameCase> cases = {
      {"a key at the top", kJs, nested, {{{"fresh"}, "F"}}},
      {"into a section", kJs, nested, {{{"el", "upload", "title"}, "U"}}},
      {"into an object on one line", kJs, nested, {{{"el", "inline", "y"}, "Y"}}},
      {"into an empty object", kJs, nested, {{{"el", "empty", "z"}, "Z"}}},
      {"sections made on the way", kJs, nested, {{{"el", "menu", "open", "now"}, "O"}, {{"footer", "a"}, "A"}}},
      {"several places at once", kJs, nested,
       {{{"el", "upload", "a"}, "1"}, {{"b"}, "2"}, {{"el", "c"}, "3"}, {{"el", "upload", "d"}, "4"}}},
      {"texts that need escapes", kJs, nested, {{{"q"}, "it's \"so\"\nnew \\ line"}}},
      {"keys that need quotes", kJs, nested, {{{"a-b"}, "1"}, {{"el", "c d"}, "2"}, {{"el", ""}, "3"}}},
      {"quoted keys, double quotes, no trailing commas", kJs,
       "export default {\n    \"a\": \"A\",\n    \"b\": {\n        \"c\": \"C\"\n    }\n}\n", {{{"b", "d"}, "D"}, {{"e"}, "E"}}},
      {"tabs and CR LF", kTs, "export default {\r\n\ta: 'A',\r\n\tb: {\r\n\t\tc: 'C',\r\n\t},\r\n};\r\n",
       {{{"b", "d"}, "D"}}},
      {"a comment after the brace", kJs, "export default { // the texts\n  a: 'A', /* x */\n}\n", {{{"b"}, "B"}}},
      {"a byte-order mark", kJs, "\xEF\xBB\xBF" "export default {\n  a: 'Ä',\n}\n", {{{"b"}, "B"}}},
      {"everything on one line", kJs, "export default {a:'A',b:{c:'C'}};", {{{"b", "d"}, "D"}, {{"e"}, "E"}}},
      {"an empty export", kJs, "export default {}\n", {{{"a", "b"}, "B"}}},
      {"JSON", kJson, "{\n  \"a\": \"A\",\n  \"s\": {\n    \"b\": \"B\"\n  }\n}\n", {{{"s", "c"}, "C"}, {{"d"}, "D"}}},
      {"a large object that changes its habits", kJs, ManyMembers(1200, "'"), {{{"new"}, "N"}}},
      {"a large object that quotes its late keys", kJs, ManyMembers(1200, "\""), {{{"new"}, "N"}}},
      {"a key held already", kJs, nested, {{{"el", "upload", "hint"}, "again"}}, false},
      {"a path through a text", kJs, nested, {{{"title", "x"}, "X"}}, false},
      {"a key given twice", kJs, nested, {{{"a"}, "1"}, {{"a"}, "2"}}, false},
      {"a key inside one given", kJs, nested, {{{"a"}, "1"}, {{"a", "b"}, "2"}}, false},
      {"a segment refused", kJs, nested, {{{"__proto__"}, "P"}}, false},
      {"a repeated key on the way", kJs, "export default {\n  a: { x: 'X' },\n  a: { y: 'Y' },\n}\n", {{{"a", "z"}, "Z"}}, false},
      // Its escape, \u2028, the quick reading leaves to the full one.
      {"a text with a line separator", kJs, nested, {{{"q"}, "line \xE2\x80\xA8 separator"}}, false},
      {"a new line too long", kJs, nested, {{{"long"}, std::string(70000, 'x')}}, false},
      {"not plain: a number", kJs, "export default {\n  n: 1,\n  s: { a: 'A' },\n}\n", {{{"s", "b"}, "B"}}, false},
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = LanguageFile::Read(c.before, c.syntax);
    // Every file in the table must read, so a refusal further down comes from the members and not
    // from the file.
    ASSERT_TRUE(file) << file.error().Text();
    // The reference result. This overload takes the file over, so it must not be used after the
    // move.
    const auto full = WithMembersAdded(c.before, std::move(*file), c.members);
    const auto quick = QuickMembersAdded(c.before, c.syntax, c.members);
    // Checked in both directions: a plain file that quietly falls back to the full reading fails
    // here, just as a case taken that should have been left does.
    ASSERT_EQ(quick.has_value(), c.quick);
    if (quick) {
      // The quick placement may not accept what the full reading refuses.
      ASSERT_TRUE(full) << full.error().text;
      EXPECT_EQ(*quick, *full);
    }
    const auto either = WithMembersAdded(c.before, c.syntax, c.members);
    // Whichever of value and error exists is printed, since only one of them can be read.
    ASSERT_EQ(either.has_value(), full.has_value()) << (full ? *full : full.error().text);
    if (full) {
      EXPECT_EQ(*either, *full);
    } else {
      EXPECT_EQ(either.error().text, full.error().text);
      // Callers can tell refusals apart by code, so the same text with another code is not enough.
      EXPECT_EQ(either.error().code, full.error().code);
    }
  }
}

TEST(MemberWrite, ReplacesAValueInItsOwnQuotes) {
  const std::string before = "export default {\n  el: {\n    a: \"A\", // note\n    b: `B`,\n  },\n};\n";
  // The old value stands in double quotes, so the inner quotes and the line break are escaped, and
  // the note behind the value stays.
  auto after = WithValueReplacedAt(before, kJs, {"el", "a"}, "say \"hi\"\n");
  ASSERT_TRUE(after) << after.error().text;
  EXPECT_EQ(*after, "export default {\n  el: {\n    a: \"say \\\"hi\\\"\\n\", // note\n    b: `B`,\n  },\n};\n");
  // Starts again from before, so the two replacements do not build on each other.
  auto in_template = WithValueReplacedAt(before, kJs, {"el", "b"}, "${not} a `placeholder`");
  ASSERT_TRUE(in_template) << in_template.error().text;
  // Unescaped, the ${ would start a substitution and the first backtick would end the template.
  EXPECT_NE(in_template->find("b: `\\${not} a \\`placeholder\\``,"), std::string::npos) << *in_template;
}

TEST(MemberWrite, RefusesEditsThatWouldChangeMoreThanOneValue) {
  // Both keys show the one constant: writing it would change the other as well.
  const std::string shared = "const ok = { text: 'OK' };\nexport default { a: ok, b: ok };\n";
  auto after = WithValueReplacedAt(shared, kJs, {"a", "text"}, "Fine");
  ASSERT_FALSE(after);
  EXPECT_NE(after.error().text.find("several keys"), std::string::npos) << after.error().text;

  auto number = WithValueReplacedAt("export default { n: 1 }", kJs, {"n"}, "x");
  ASSERT_FALSE(number);
  EXPECT_NE(number.error().text.find("a number"), std::string::npos);
  // Replacing never adds: a path that holds nothing is refused.
  EXPECT_FALSE(WithValueReplacedAt("export default { n: 1 }", kJs, {"m"}, "x"));
}

TEST(MemberWrite, PlaceSaysWhereAKeyGoes) {
  auto file = LanguageFile::Read("export default {\n  el: {\n    upload: { a: 'A' },\n  },\n  t: 'T',\n};\n", kJs);
  ASSERT_TRUE(file);
  EXPECT_EQ(PlaceOf(*file, {"x"}).value(), "at the top level");
  // The last segment is the member's own name and is left out of the place, so el, upload, retry
  // gives just the two sections around it.
  EXPECT_EQ(PlaceOf(*file, {"el", "upload", "retry"}).value(), "inside el \u203A upload");
  EXPECT_EQ(PlaceOf(*file, {"el", "menu", "open"}).value(), "inside el, creating menu");
  // Nothing on this path exists yet, so both a and b are listed as created.
  EXPECT_EQ(PlaceOf(*file, {"a", "b", "c"}).value(), "at the top level, creating a \u203A b");
  // t holds a text and cannot take a member; in the next line the key is already held.
  EXPECT_FALSE(PlaceOf(*file, {"t", "x"}));
  EXPECT_FALSE(PlaceOf(*file, {"el", "upload", "a"}));
}

}  // namespace
}  // namespace functions
