/*
 * Holds PlainObjectLiterals to the full reading. One test runs plain files through
 * ReadPlainLeaves, LanguageFile::Read and the pass, and compares the last two's object lists as
 * text, byte offsets included. The other feeds it forms it must refuse.
 */
#include "functions/plain_literals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/language_file.hpp"
#include "functions/language_file_leaves.hpp"

namespace {

using functions::FileSyntax;
using functions::LanguageFile;
using functions::ObjectLiteral;
using functions::PlainObjectLiterals;

// An object literal as one line of text, so that a difference shows where it is.
std::string Described(const std::vector<ObjectLiteral>& objects) {
  // For "export default {}" the line is "{15-16:}". In "export default {a:'A',b:" and so on, the
  // first entry reads "[16 18 21 22 -]": key at 16, value from 18 up to 21, and an end of 22
  // because the comma belongs to the entry. The "-" says the key has no quotes.
  std::string text;
  for (const ObjectLiteral& object : objects) {
    text += "{" + std::to_string(object.open) + "-" + std::to_string(object.close) + ":";
    for (const ObjectLiteral::Entry& entry : object.entries) {
      text += " [" + std::to_string(entry.begin) + " " + std::to_string(entry.value_begin) + " " +
              std::to_string(entry.value_end) + " " + std::to_string(entry.end) + " " +
              (entry.key_quote != 0 ? std::string(1, entry.key_quote) : "-") + (entry.spread ? " ..." : "") + "]";
    }
    text += "}\n";
  }
  return text;
}

// Takes the quick reading's word for what is plain: only there must the pass agree.
class Agreeing final : public functions::LeafSink {
 public:
  // kDescend keeps the reading going into each object, so a refusal comes from the file's form and
  // not from this sink.
  Next Object(std::string_view) override { return Next::kDescend; }
  void Leave() override {}
  Next Text(std::string_view, std::string_view) override { return Next::kDescend; }
};

struct LiteralCase {
  const char* what;
  FileSyntax syntax;
  std::string bytes;
};

// Wherever the quick reading takes a file, the pass lists its object literals exactly as the
// full reading does: where new members go and the style they take are worked out from them.
TEST(PlainObjectLiteralsTest, ListsWhatTheFullReadingListsForEveryPlainFile) {
  // Several cases hold bytes that would fool a plain count of braces and quotes. In the text
  // 'back\\' the first backslash escapes the second, so the quote after them closes it. With the
  // byte-order mark, offsets count its three bytes too, and the outer brace opens at 18 instead of
  // 15.
  const std::vector<LiteralCase> cases = {
      {"flat, trailing comma", FileSyntax::kJavaScript, "export default {\n  a: 'A',\n  b: 'B',\n};\n"},
      {"no comma after the last, no semicolon", FileSyntax::kJavaScript, "export default {\n  a: 'A',\n  b: 'B'\n}\n"},
      {"nested and inline", FileSyntax::kJavaScript,
       "export default {\n  el: {\n    upload: { title: 'T', hint: 'H' },\n    empty: {},\n  },\n  z: 'Z',\n}\n"},
      {"quoted keys of both quotes", FileSyntax::kTypeScript, "export default {\n  'a.b': 'dot',\n  \"c\": \"C\",\n}\n"},
      {"escaped quotes and braces in texts", FileSyntax::kJavaScript,
       "export default {\n  a: 'it\\'s { not } an object',\n  b: \"say \\\"}\\\"\",\n  c: 'back\\\\',\n}\n"},
      {"comments holding braces, quotes and commas", FileSyntax::kJavaScript,
       "// { head '\nexport /* } */ default {\n  /* 'x', { */ a: 'A', // b: { '\n  b: /* , */ 'B' /* } */,\n}\n"},
      {"line ends of CR LF, tabs", FileSyntax::kJavaScript, "export default {\r\n\ta: 'A',\r\n\tb: {\r\n\t\tc: 'C'\r\n\t}\r\n}\r\n"},
      {"a byte-order mark", FileSyntax::kJavaScript, "\xEF\xBB\xBF" "export default {\n  a: 'Grüße',\n}\n"},
      {"an empty export", FileSyntax::kJavaScript, "export default {}\n"},
      {"JSON", FileSyntax::kJson, "{\n  \"a\": \"A\",\n  \"b\": {\n    \"c\": \"C \\\" }\"\n  }\n}\n"},
      {"everything on one line", FileSyntax::kJavaScript, "export default {a:'A',b:{c:'C',d:{}},e:'E'};"},
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.what);
    Agreeing sink;
    // Checks the case itself first: were the quick reading to give way, the pass would not have to
    // agree with the full reading, and the comparison would prove nothing.
    ASSERT_EQ(functions::ReadPlainLeaves(c.bytes, c.syntax, sink), functions::PlainRead::kRead) << "not a plain file";
    auto full = LanguageFile::Read(c.bytes, c.syntax);
    ASSERT_TRUE(full) << full.error().Text();
    const auto passed = PlainObjectLiterals(c.bytes, c.syntax);
    ASSERT_TRUE(passed.has_value());
    EXPECT_EQ(Described(*passed), Described(full->objects()));
  }
}

// Forms the pass cannot take are answered with nothing rather than with literals that may be
// wrong.
TEST(PlainObjectLiteralsTest, AnswersNothingForOtherForms) {
  // The refusals come at different points. "const" fails where "export" is due; the number and the
  // template are no value the pass takes, and the spread is no key; the unclosed forms run out of
  // bytes; console.log leaves the cursor short of the end after a complete object. The JSON cases
  // turn on the syntax, since JavaScript takes both comments and single quotes.
  const std::vector<LiteralCase> cases = {
      {"a number", FileSyntax::kJavaScript, "export default {\n  a: 1,\n}\n"},
      {"a template", FileSyntax::kJavaScript, "export default {\n  a: `A`,\n}\n"},
      {"exported through a name", FileSyntax::kJavaScript, "const m = { a: 'A' };\nexport default m;\n"},
      {"an unclosed object", FileSyntax::kJavaScript, "export default {\n  a: 'A',\n"},
      {"an unclosed text", FileSyntax::kJavaScript, "export default {\n  a: 'A,\n}\n"},
      {"an unclosed comment", FileSyntax::kJavaScript, "export default {\n  a: 'A', /* \n}\n"},
      {"bytes after the export", FileSyntax::kJavaScript, "export default {\n  a: 'A',\n}\nconsole.log(1);\n"},
      {"a comment in JSON", FileSyntax::kJson, "{\n  // no\n  \"a\": \"A\"\n}\n"},
      {"a single-quoted JSON text", FileSyntax::kJson, "{\n  \"a\": 'A'\n}\n"},
      {"a spread", FileSyntax::kJavaScript, "export default {\n  ...other,\n}\n"},
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT rather than ASSERT, so the remaining forms are still tried after one fails.
    EXPECT_FALSE(PlainObjectLiterals(c.bytes, c.syntax).has_value());
  }
}

}  // namespace
