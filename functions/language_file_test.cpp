#include "functions/language_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace functions {
namespace {

// Every leaf as "path=kind:text", objects as "path={}", in visiting order.
std::string Leaves(const LanguageFile& file) {
  std::string out;
  file.Visit([&](std::string_view path, const Value& value) {
    if (!out.empty()) out += " | ";
    out.append(path);
    switch (value.kind) {
      case ValueKind::kObject: out += "={}"; return true;
      case ValueKind::kText: out += "=" + value.text; break;
      case ValueKind::kTemplate: out += "=template"; break;
      case ValueKind::kNumber: out += "=n:" + value.text; break;
      case ValueKind::kBoolean: out += "=b:" + value.text; break;
      case ValueKind::kNull: out += "=null"; break;
      case ValueKind::kArray: out += "=array"; break;
      case ValueKind::kOther: out += "=other:" + value.text; break;
    }
    return true;
  });
  return out;
}

std::string ReadAs(std::string_view text, FileSyntax syntax) {
  auto file = LanguageFile::Read(text, syntax);
  if (!file) return "fault: " + file.error().Text();
  return Leaves(*file);
}

struct Case {
  const char* name;
  FileSyntax syntax;
  const char* text;
  const char* leaves;
};

class ReadsForms : public testing::TestWithParam<Case> {};

TEST_P(ReadsForms, AsTheModuleExportsIt) {
  const Case& c = GetParam();
  EXPECT_EQ(ReadAs(c.text, c.syntax), c.leaves) << c.text;
}

constexpr auto kJs = FileSyntax::kJavaScript;
constexpr auto kTs = FileSyntax::kTypeScript;
constexpr auto kJson = FileSyntax::kJson;

INSTANTIATE_TEST_SUITE_P(
    LanguageFile, ReadsForms,
    testing::Values(
        Case{"ExportDefault", kJs, "export default {\n  a:'A',\n  b: \"B\",\n}\n", "a=A | b=B"},
        Case{"SemicolonAfterBrace", kJs, "export default {\n  a:'A',\n};\n", "a=A"},
        Case{"Nested", kJs, "export default {\n  el: {\n    datepicker: { week: 'Week', now: 'Now' },\n  },\n};\n",
             "el={} | el.datepicker={} | el.datepicker.week=Week | el.datepicker.now=Now"},
        Case{"CommonJs", kJs, "module.exports = {\n  a: 'A'\n};\n", "a=A"},
        Case{"Transpiled", kJs,
             "'use strict';\nObject.defineProperty(exports, \"__esModule\", { value: true });\nexports.default = { a: 'A' };\n",
             "a=A"},
        Case{"TranspiledFlag", kJs, "\"use strict\";\nexports.__esModule = true;\nexports.default = { a: 'A' };\n",
             "a=A"},
        Case{"ConstThenExport", kJs, "const messages = {\n  a: 'A',\n};\n\nexport default messages;\n", "a=A"},
        Case{"ExportList", kJs, "const m = { a: 'A' };\nexport { m as default };\n", "a=A"},
        Case{"AsConst", kTs, "export default {\n  a: 'A',\n} as const;\n", "a=A"},
        Case{"Satisfies", kTs,
             "import type { Messages } from './types';\nexport default {\n  a: 'A',\n} satisfies Messages;\n", "a=A"},
        Case{"TypedConst", kTs,
             "import type { Locale } from '../types'\n\nconst locale: Locale = {\n  a: 'A',\n}\n\nexport default locale\n",
             "a=A"},
        Case{"GenericType", kTs,
             "type Dict = Record<string, string | Record<string, string>>;\ninterface X { a: string }\n"
             "const t: Dict = { a: 'A' };\nexport default t satisfies Dict;\n",
             "a=A"},
        Case{"ConstantsAndSpreads", kJs,
             "const common = { ok: 'OK', no: 'No' };\nconst brand = `Acme`;\n"
             "export default { ...common, title: brand, no: 'Nein' };\n",
             "ok=OK | no=Nein | title=Acme"},
        Case{"ValueKinds", kJs,
             "export default { n: -1.50, h: 0x10, s: 1_000, t: true, z: null, l: ['a', 'b'], "
             "f: (n) => `${n} items`, c: t('x'), tpl: `a ${b} c`, u: undefined, big: 10n }",
             "n=n:-1.5 | h=n:16 | s=n:1000 | t=b:true | z=null | l=array | f=other:(n) => `${n} items` | "
             "c=other:t('x') | tpl=template | u=other:undefined | big=other:10n"},
        Case{"Escapes", kJs, R"(export default { a: 'it\'s\n\x41\u0042\u{1F600}\
!', b: "\t" })",
             "a=it's\nAB\xF0\x9F\x98\x80! | b=\t"},
        Case{"TemplateLineEnds", kJs, "export default { a: `one\r\ntwo` }", "a=one\ntwo"},
        Case{"KeyForms", kJs, "export default { 'home.title': 'H', \"q\": 'Q', 2: 'two', 1.50: 'x', ['c']: 'C', $d: 'D' }",
             "2=two | \"home.title\"=H | q=Q | \"1.5\"=x | c=C | $d=D"},
        Case{"RepeatedKeyKeepsFirstPlace", kJs, "export default { a: 'A', b: 'B', a: 'A2' }", "a=A2 | b=B"},
        Case{"ProtoIsNoMember", kJs, "export default { __proto__: { x: 'X' }, a: 'A' }", "a=A"},
        Case{"CommentsEverywhere", kJs,
             "// head\n/* a */ export /* b */ default /* c */ { // d\n a /* e */ : /* f */ 'A' /* g */, // h\n} // i\n",
             "a=A"},
        Case{"ByteOrderMarkAndCrlf", kJs, "\xEF\xBB\xBF" "export default {\r\n  a: 'A',\r\n};\r\n", "a=A"},
        Case{"Json", kJson, "{\n  \"a\": \"A\",\n  \"el\": { \"b\": 1 }\n}\n", "a=A | el={} | el.b=n:1"},
        Case{"EmptyObjectIsAValue", kJs, "export default { el: {} }", "el={}"},
        // Faults: where and why.
        Case{"NoExport", kJs, "const a = { b: 'c' };\n", "fault: line 2, column 1: the file exports no object"},
        Case{"StatementAfter", kJs, "export default { a: 'A' };\nfoo();\n",
             "fault: line 2, column 1: a statement that Keldrane does not read (foo)"},
        Case{"MissingComma", kJs, "export default {\n  a: 'A'\n  b: 'B'\n}", "fault: line 3, column 3: unexpected 'b'"},
        Case{"UnknownSpread", kJs, "import base from './base';\nexport default { ...base }",
             "fault: line 2, column 21: spreads base, whose keys are not in this file"},
        Case{"UsedBeforeDeclared", kJs, "export default { a: B };\nconst B = 'b';",
             "fault: line 1, column 21: B is used before it is declared"},
        Case{"ExportsAString", kJs, "export default 'x';", "fault: line 1, column 16: the exported value is not an object"},
        Case{"MixedForms", kJs, "export default { a: 'A' };\nmodule.exports = { b: 'B' };",
             "fault: line 2, column 18: mixes export default with module.exports"},
        Case{"OctalInModule", kJs, "export default { a: '\\1' }",
             "fault: line 1, column 22: octal literals and escapes are not allowed in modules or strict code"},
        Case{"OctalInSloppyScript", kJs, "module.exports = { a: '\\101' }", "a=A"},
        Case{"UnterminatedString", kJs, "export default { a: 'A\n }", "fault: line 1, column 21: unterminated string"},
        Case{"JsonTrailingComma", kJson, "{ \"a\": \"A\", }", "fault: line 1, column 13: unexpected '}'"},
        Case{"JsonSingleQuotes", kJson, "{ 'a': 'A' }", "fault: line 1, column 3: unexpected '''"},
        Case{"JsonArrayRoot", kJson, "[1]", "fault: line 1, column 1: the file's value is not an object"},
        Case{"TypeScriptOnlyInTs", kJs, "export default { a: 'A' } as const;",
             "fault: line 1, column 27: unexpected 'as'"},
        // A merge conflict is named as such, not as the syntax error it makes, and also where
        // the markers lie inside a template text that would read.
        Case{"MergeConflictInJson", kJson, "{\n<<<<<<< HEAD\n  \"a\": \"A\"\n=======\n  \"a\": \"B\"\n>>>>>>> topic\n}\n",
             "fault: merge conflict at lines 2\u20136"},
        Case{"MergeConflictInATemplate", kJs, "export default { a: `\n<<<<<<< HEAD\nA\n=======\nB\n>>>>>>> topic\n` };\n",
             "fault: merge conflict at lines 2\u20136"},
        Case{"SplitLineAloneInATemplate", kJs, "export default { a: `A\n=======\nB` };\n", "a=A\n=======\nB"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LanguageFile, SpansPointAtTheBytesOfValuesAndObjects) {
  const std::string text = "export default {\n  el: {\n    a: 'A',\n  },\n  b: \"B\",\n};\n";
  auto file = LanguageFile::Read(text, kJs);
  ASSERT_TRUE(file) << file.error().Text();
  const Value* a = file->Find({"el", "a"});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(text.substr(a->begin, a->end - a->begin), "'A'");
  EXPECT_EQ(a->quote, '\'');
  const Value* el = file->Find({"el"});
  ASSERT_NE(el, nullptr);
  ASSERT_GE(el->literal, 0);
  const ObjectLiteral& literal = file->objects()[static_cast<std::size_t>(el->literal)];
  EXPECT_EQ(text[literal.open], '{');
  EXPECT_EQ(text[literal.close], '}');
  ASSERT_EQ(literal.entries.size(), 1u);
  EXPECT_EQ(text.substr(literal.entries[0].begin, literal.entries[0].end - literal.entries[0].begin), "a: 'A',");
  EXPECT_EQ(file->Find({"el", "b"}), nullptr);
  EXPECT_EQ(file->Find({"b", "c"}), nullptr);
}

TEST(LanguageFile, EditRefusalSaysWhy) {
  auto file = LanguageFile::Read("const X = 'x';\nexport default { a: 'A', b: X, c: `t ${x}`, d: 2, e: f() }", kJs);
  ASSERT_TRUE(file) << file.error().Text();
  EXPECT_EQ(file->EditRefusal(*file->Find({"a"})), std::nullopt);
  EXPECT_NE(file->EditRefusal(*file->Find({"b"}))->find("the constant X"), std::string::npos);
  EXPECT_NE(file->EditRefusal(*file->Find({"c"}))->find("template"), std::string::npos);
  EXPECT_NE(file->EditRefusal(*file->Find({"d"}))->find("number"), std::string::npos);
  EXPECT_NE(file->EditRefusal(*file->Find({"e"}))->find("f()"), std::string::npos);
}

TEST(LanguageFile, PathTextsRoundTrip) {
  const std::vector<KeyPath> paths = {{"el", "datepicker", "week"}, {"home.title"}, {""}, {"a\"b", "c\\d"}, {"x", "y.z"}};
  for (const KeyPath& path : paths) {
    const auto back = ParsePathText(PathText(path));
    ASSERT_TRUE(back) << PathText(path);
    EXPECT_EQ(*back, path) << PathText(path);
  }
  EXPECT_EQ(PathText({"home.title"}), "\"home.title\"");
  EXPECT_EQ(PathText({"home", "title"}), "home.title");
  for (const char* bad : {"", "a..b", "a.", ".a", "\"a", "\"a\"b"}) EXPECT_FALSE(ParsePathText(bad)) << bad;
}

TEST(LanguageFile, LargeObjectsAnswerAlikeBeforeAndAfterTheirIndex) {
  // A large object is scanned for its first lookups and indexed for later ones: every lookup,
  // early or late, nested or not, present or missing, must answer the same.
  std::string text = "export default {\n  el: {\n";
  for (int i = 0; i < 200; ++i) text += "    n" + std::to_string(i) + ": 'e" + std::to_string(i) + "',\n";
  text += "  },\n";
  for (int i = 0; i < 200; ++i) text += "  k" + std::to_string(i) + ": 'v" + std::to_string(i) + "',\n";
  text += "  k7: 'later',\n};\n";
  auto file = LanguageFile::Read(text, kJs);
  ASSERT_TRUE(file);
  struct Lookup {
    KeyPath path;
    const char* text;  // null: nothing there
  };
  std::vector<Lookup> lookups;
  for (int round = 0; round < 3; ++round) {
    lookups.push_back({{"k200"}, nullptr});
    lookups.push_back({{"el", "n200"}, nullptr});
    lookups.push_back({{"k7"}, "later"});
    lookups.push_back({{"k199", "x"}, nullptr});
  }
  std::vector<std::string> texts;
  texts.reserve(400);
  for (int i = 0; i < 200; i += 13) {
    texts.push_back("v" + std::to_string(i));
    lookups.push_back({{"k" + std::to_string(i)}, texts.back().c_str()});
    texts.push_back("e" + std::to_string(i));
    lookups.push_back({{"el", "n" + std::to_string(i)}, texts.back().c_str()});
  }
  for (std::size_t i = 0; i < lookups.size(); ++i) {
    const Value* value = file->Find(lookups[i].path);
    if (lookups[i].text == nullptr) {
      EXPECT_EQ(value, nullptr) << "lookup " << i << ": " << PathText(lookups[i].path);
    } else {
      ASSERT_NE(value, nullptr) << "lookup " << i << ": " << PathText(lookups[i].path);
      EXPECT_EQ(value->text, lookups[i].text) << "lookup " << i;
    }
  }
}

}  // namespace
}  // namespace functions
