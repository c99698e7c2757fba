/*
 * Holds the quick reading of language files to the answers of the full one: the same bytes go
 * through both, and where the quick way does not give up, its result must equal the one taken from
 * the LanguageFile tree. FromTree and FromPlain bring the two answers into one comparable form,
 * Told; ExpectSameRows compares files read as the source, through RowsText. A source is read
 * first, RowsOf turns it into rows, and a RowFinder built on those looks up the other files. The
 * tables also state whether the quick way must take a file, so giving up too readily fails too.
 */
#include "functions/language_file_leaves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "functions/key_table_rows.hpp"
#include "functions/language_names.hpp"

namespace {

using functions::FileSyntax;
using functions::LanguageFile;
using functions::RowFinder;

// What a file tells the table: the rows it lacks and the text it holds at each row.
struct Told {
  // Row numbers of the source, in the order the finder answers them. Neither side sorts this list,
  // so a difference in order alone fails the comparison.
  std::vector<std::size_t> missing;
  // Pairs of a row and its decoded text. Both ways of filling it sort it by row before returning,
  // because the tree and the quick way may come upon the same texts in a different order.
  std::vector<std::pair<std::size_t, std::string>> texts;
  // Compares both vectors element by element, order included. EXPECT_EQ on two Told values rests
  // on it.
  friend bool operator==(const Told&, const Told&) = default;
};

// Googletest prints both sides of a failed EXPECT_EQ with this operator. A Told that lacks rows 0
// and 3 and holds x at row 2 prints as "missing 0 3; texts 2=[x]"; the brackets make an empty text
// or a trailing space visible.
std::ostream& operator<<(std::ostream& out, const Told& told) {
  out << "missing";
  for (const std::size_t row : told.missing) out << ' ' << row;
  out << "; texts";
  for (const auto& [row, text] : told.texts) out << ' ' << row << "=[" << text << ']';
  return out;
}

// From the file's tree, as the table read every file before the quick way.
Told FromTree(const RowFinder& finder, const LanguageFile& file) {
  // The finder walks the tree and returns the missing rows, while the callback gathers texts on
  // the side; one call fills both fields.
  Told told;
  told.missing = finder.Missing(file, [&](std::size_t row, const functions::Value& value) {
    // Values of other kinds are passed by, since the quick way tells string literals alone. The
    // text is copied, so the result does not depend on the file staying alive.
    if (value.kind == functions::ValueKind::kText) told.texts.emplace_back(row, value.text);
  });
  // Sets the order by row that FromPlain also sets, without which equal answers could compare
  // unequal.
  std::ranges::sort(told.texts);
  return told;
}

// Reads the bytes whole first. Nothing comes back when they do not read, and the fault itself is
// dropped: the callers ask only whether there is a tree to compare with.
std::optional<Told> FromTree(const RowFinder& finder, std::string_view bytes, FileSyntax syntax) {
  const auto file = LanguageFile::Read(bytes, syntax);
  if (!file) return std::nullopt;
  return FromTree(finder, *file);
}

// The counterpart of FromTree without a tree. Nothing comes back when the quick way gives up,
// which says nothing about whether the file reads: a number as a value gives it up, though the
// full reader takes it.
std::optional<Told> FromPlain(const RowFinder& finder, std::string_view bytes, FileSyntax syntax) {
  Told told;
  auto missing = finder.MissingPlain(bytes, syntax, [&](std::size_t row, std::string_view text) {
    // The copy is needed: a text with an escape is handed over by the quick reader as a view of
    // its scratch buffer, which the next such text overwrites.
    told.texts.emplace_back(row, std::string(text));
  });
  // A file may be given up after some of its members were already told, so whatever was gathered
  // in told is thrown away here rather than returned as half an answer.
  if (!missing) return std::nullopt;
  told.missing = std::move(*missing);
  std::ranges::sort(told.texts);
  return told;
}

// A source's rows as the table keeps them, to compare.
std::string RowsText(const functions::SourceRows& rows) {
  // Writes out the nested flag, the rows in order and the objects, so that one string comparison
  // covers them and a failure shows the two texts. A row with key a and text x whose plain flag is
  // set becomes "a = [x] text"; without the flag the last word is left off.
  std::string text = rows.nested ? "nested\n" : "flat\n";
  for (std::size_t row = 0; row < rows.rows.size(); ++row) {
    text += rows.rows[row].key + " = [" + rows.rows[row].text + "]" + (rows.plain[row] ? " text\n" : "\n");
  }
  // Objects are written with the row they stand before, so one that has the right path but the
  // wrong place among the rows still makes the texts differ.
  for (const auto& object : rows.objects) text += object.path + " before " + std::to_string(object.next_row) + "\n";
  return text;
}

// The quick way's rows of a source are the tree's whenever it takes the file.
void ExpectSameRows(std::string_view bytes, FileSyntax syntax, const std::optional<LanguageFile>& tree,
                    std::optional<bool> plain = std::nullopt) {
  // Both row sets come from the same bytes: this one straight from them, the other from the tree
  // the caller has already read.
  const auto rows = functions::PlainRowsOf(bytes, syntax);
  // Only callers that know the answer pass plain. For files from a folder it is left empty, and
  // giving up is then accepted.
  if (plain) {
    EXPECT_EQ(rows.has_value(), *plain);
  }
  // Having given up is no mismatch: there are no rows to compare.
  if (!rows) return;
  // Must come before tree is dereferenced. A failed ASSERT returns from this helper only, so the
  // calling test goes on with its next file.
  ASSERT_TRUE(tree) << "the quick way read a file that does not read";
  EXPECT_EQ(RowsText(*rows), RowsText(functions::RowsOf(*tree)));
}

// The members are picked for the places where rows are easily confused. "b.c" is one key while b
// holds c one level down; f is an empty object; "1" and "0" are index keys that move to the front
// in ascending order although written late and the other way round. In this raw string 'a\\b.c' is
// as it stands in the file, so the key decodes to a, one backslash, b.c. The rows of a and g are
// counted out in DecodesTheTextsTheTreeDecodes, so a member added before g shifts the numbers
// there.
constexpr std::string_view kSource = R"(export default {
  a: 'A',
  "b.c": 'BC',
  b: { c: 'C', d: { e: 'E' }, f: {} },
  g: 'G',
  "1": 'one',
  "0": 'zero',
  quoted: "it's",
  'say "hi"': 'S',
  'a\\b.c': 'T',
  '': 'empty',
};
)";

// One file to be read against kSource.
struct Case {
  // Shown by SCOPED_TRACE when an expectation fails, as the cases share the same few checks.
  std::string_view name;
  // A view, so that a file can hold a NUL. Made from a plain literal it would end at the first
  // NUL, so the case that has one passes its length, 29 bytes from the e of export to the closing
  // brace.
  std::string_view file;
  // False stands for two sorts of file: those that read but have another form, such as a template
  // as a value, and those that do not read at all, such as an unclosed object.
  bool plain;  // whether the quick way takes it, rather than leaving it to the tree
  // Left out in the JavaScript cases. It matters to the result: a type after the name is taken in
  // TypeScript and given up on in JavaScript.
  FileSyntax syntax = FileSyntax::kJavaScript;
};

// Each file is told alike both ways, and the quick way takes exactly the files it is sure of.
TEST(PlainLeavesTest, TellsWhatTheTreeTellsOrGivesUp) {
  // An unreadable source would leave nothing to look up by, so the test stops here with the
  // fault's text.
  const auto source = LanguageFile::Read(kSource, FileSyntax::kJavaScript);
  ASSERT_TRUE(source) << source.error().Text();
  const auto rows = functions::RowsOf(*source);
  const RowFinder finder(rows);
  // Lengths are counted to put a chosen byte at a block's edge. 0123456789abcdef0123456789abcde is
  // 31 bytes, so its quote is the 32nd and last byte of the first chunk; one or two characters
  // more push the quote into the next. Changing such a text, even by one character, moves the case
  // off its edge. A literal is split after \xA0 or \xBF where the next letter is a hex digit,
  // which C++ would otherwise read as part of the escape. A repeated key is given up on where it
  // meets the source's keys, and taken where the source lacks it.
  const Case cases[] = {
      {"the source itself", kSource, true},
      {"an empty object", "export default {}", true},
      {"no space before the brace, a semicolon after", "export default{a:'x'};", true},
      {"comments and CRLF", "// head\r\nexport /* a */ default {\r\n  a: 'x', // after\r\n  /* b */ g: \"y\"\r\n}\r\n", true},
      {"a byte-order mark", "\xEF\xBB\xBF" "export default { a: 'x' }", true},
      {"the source's order turned round", "export default { quoted: 'q', 0: 'z' }", false},
      {"quoted index keys, which sort first", "export default { quoted: 'q', '1': 'o', \"0\": 'z', a: 'x' }", true},
      {"simple escapes", R"(export default { a: 'it\'s \"so\" \\ \n\t\r\b\f\v \/ \a', g: "\"" })", true},
      {"escapes in a key", R"(export default { 'qu\oted': 'x', "b\.c": 'y' })", true},
      {"texts beyond ASCII and separators", "export default { a: 'Čeština 設定 \xE2\x80\xA8 x' }", true},
      {"a dotted key apart from a nested one", "export default { 'b.c': 'one', b: { c: 'two' } }", true},
      {"keys the source writes in quotes, in its order", R"(export default { quoted: 'q', 'say "hi"': 's', 'a\\b.c': 't', '': 'e' })", true},
      {"keys near those in quotes", R"(export default { quoted: 'q', 'say \"hi\"': 's', 'a\b.c': 't', ' ': 'e', 'say': 'x' })", true},
      {"an object where the source has a text", "export default { a: { x: 'y' }, b: 'no object' }", true},
      {"an empty object where the source has one with members", "export default { b: { d: {} } }", true},
      {"keys the source lacks, nested deep", "export default { x: { y: { z: 'w' } }, b: { q: { r: 's' } } }", true},
      {"a repeated row", "export default { a: 'x', a: 'y' }", false},
      {"a repeated object, the later without a row", "export default { b: { c: 'x' }, b: { d: { e: 'y' } } }", false},
      {"a text repeated as an object", "export default { a: 'x', b: 'y', b: { c: 'z' } }", false},
      {"a repeated key the source lacks", "export default { x: 'x', x: { y: 'y' }, a: 'a' }", true},
      {"__proto__", "export default { __proto__: { a: 'x' } }", false},
      {"a quoted __proto__", "export default { '__proto__': { a: 'x' }, g: 'y' }", false},
      {"a number", "export default { a: 1 }", false},
      {"a boolean", "export default { a: true }", false},
      {"a template", "export default { a: `x` }", false},
      {"a name", "const x = 'y'; export default { a: x }", false},
      {"a spread", "export default { ...{ a: 'x' } }", false},
      {"a \\u escape", R"(export default { a: '\u0041' })", false},
      {"a \\x escape", R"(export default { a: '\x41' })", false},
      {"an octal escape", R"(export default { a: '\101' })", false},
      {"a line continuation", "export default { a: 'x\\\ny' }", false},
      {"a stray byte", "export default { a: 'x\xFFy' }", false},
      {"a stray byte far in a long text", "export default { a: '0123456789abcdef0123456789abcdef\xC3' }", false},
      {"a cut sequence before the quote", "export default { a: '0123456789abcdef0123456789abcd\xE8\xA8' }", false},
      {"a surrogate's bytes", "export default { a: '0123456789abcdef\xED\xA0\x80' }", false},
      {"a key beyond ASCII", "export default { clé: 'x' }", false},
      {"an escaped name", R"(export default { \u0061: 'x' })", false},
      {"a line separator in a comment", "// x\xE2\x80\xA8 y\nexport default { a: 'x' }", false},
      {"a merge conflict", "export default {\n<<<<<<< ours\na: 'x',\n=======\na: 'y',\n>>>>>>> theirs\n}", false},
      {"seven = in a text", "export default { a: '=======' }", true},
      {"a merge conflict in a comment", "export default { /*\n<<<<<<< ours\n=======\n>>>>>>> theirs\n*/ a: 'x' }", false},
      {"a merge conflict between members", "export default { a: 'x',\n<<<<<<< ours\ng: 'y',\n=======\ng: 'z',\n>>>>>>> theirs\n}", false},
      {"seven = in a comment", "export default { /* ======= */ a: 'x' }", false},
      {"a long text with an escape and characters beyond ASCII far in",
       "export default { a: '0123456789abcdef0123456789abcdef\\'0123456789abcdef\u00e9\u00e9\u00e9\u00e90123456789abcdef' }", true},
      {"an expression after the object", "export default { a: 'x' }.a", false},
      {"a statement after it", "export default { a: 'x' }; foo()", false},
      {"a directive before it", "'use strict'; export default { a: 'x' }", false},
      {"a TypeScript suffix", "export default { a: 'x' } as const", false, FileSyntax::kTypeScript},
      {"TypeScript plain", "export default { a: 'x' };\n", true, FileSyntax::kTypeScript},
      {"JSON", R"({"a": "x", "b": {"c": "y", "f": {}}, "b.c": "z\"\\\/\b\f\n\r\t"})", true, FileSyntax::kJson},
      {"JSON with a mark and line ends", "\xEF\xBB\xBF{\r\n\t\"a\" : \"x\"\r\n}\r\n", true, FileSyntax::kJson},
      {"JSON's single quotes", R"({'a': "x"})", false, FileSyntax::kJson},
      {"JSON's single quote in a text", R"({"a": "it's"})", true, FileSyntax::kJson},
      {"JSON's names as keys", R"({a: "x"})", false, FileSyntax::kJson},
      {"JSON's comma before the brace", R"({"a": "x",})", false, FileSyntax::kJson},
      {"JSON's empty object", R"({})", true, FileSyntax::kJson},
      {"JSON's comma alone", R"({,})", false, FileSyntax::kJson},
      {"JSON's comment", "{\"a\": \"x\" /* no */}", false, FileSyntax::kJson},
      {"JSON's tab in a text", "{\"a\": \"x\ty\"}", false, FileSyntax::kJson},
      {"JSON's tab far in a long text", "{\"a\": \"0123456789abcdef0123456789abcdef\ty\"}", false, FileSyntax::kJson},
      {"JSON's escape that JavaScript has", R"({"a": "\v"})", false, FileSyntax::kJson},
      {"JSON's escaped quote", R"({"a": "\'"})", false, FileSyntax::kJson},
      {"JSON's number", R"({"a": 1})", false, FileSyntax::kJson},
      {"JSON with a module's form", "export default {\"a\": \"x\"}", false, FileSyntax::kJson},
      {"JSON's repeated key", R"({"a": "x", "a": "y"})", false, FileSyntax::kJson},
      {"a tab and a NUL in a module's text", std::string_view("export default { a: 'x\ty\0z' }", 29), true},
      {"module.exports", "module.exports = { a: 'x' };", false},
      {"exportdefault", "exportdefault { a: 'x' }", false},
      {"an unterminated text", "export default { a: 'x }", false},
      {"an unclosed object", "export default { a: 'x'", false},
      {"a missing comma", "export default { a: 'x' g: 'y' }", false},
      {"a line break in a text", "export default { a: 'x\ny' }", false},
      {"an unclosed comment", "export default { a: 'x' } /*", false},
      {"a shorthand", "const a = 'x'; export default { a }", false},
      // The object named first, as TypeScript modules name it for its type; anything more is the
      // reader's, as are the places where a line break may stand for a semicolon.
      {"a named object", "const messages = { a: 'x' };\nexport default messages;\n", true},
      {"a named object without the last semicolon", "const m = { a: 'x' }; export default m", true},
      {"a typed object with its type imported",
       "import type { Messages } from './types';\n\nconst messages: Messages = {\n  a: 'x',\n  b: { c: 'y' },\n};\n\nexport default messages;\n",
       true, FileSyntax::kTypeScript},
      {"types imported twice, with comments", "// head\nimport type {A,B} from \"./a\"; /* c */ import type { C } from './c';\nconst m: A = { a: 'x' }; export default m;",
       true, FileSyntax::kTypeScript},
      {"a type in a JavaScript module", "const m: Messages = { a: 'x' }; export default m;", false},
      {"an import type in a JavaScript module", "import type { M } from './m'; const m = { a: 'x' }; export default m;", false},
      {"a plain import", "import { M } from './m'; const m = { a: 'x' }; export default m;", false, FileSyntax::kTypeScript},
      {"another name exported", "const m = { a: 'x' }; export default n;", false},
      {"a name that is a prefix of the one exported", "const m = { a: 'x' }; export default mm;", false},
      {"a reserved word for the name", "const default = { a: 'x' }; export default default;", false},
      {"a reserved word for the type", "const m: null = { a: 'x' }; export default m;", false, FileSyntax::kTypeScript},
      {"the imported name declared", "import type { m } from './m'; const m = { a: 'x' }; export default m;", false,
       FileSyntax::kTypeScript},
      {"no semicolon after the object, a line break instead", "const m = { a: 'x' }\nexport default m;", false},
      {"no semicolon after the object on one line", "const m = { a: 'x' } export default m;", false},
      {"no semicolon after an import", "import type { M } from './m'\nconst m: M = { a: 'x' }; export default m;", false,
       FileSyntax::kTypeScript},
      {"as const", "const m = { a: 'x' } as const; export default m;", false, FileSyntax::kTypeScript},
      {"a generic type", "const m: Record<string, string> = { a: 'x' }; export default m;", false, FileSyntax::kTypeScript},
      {"let", "let m = { a: 'x' }; export default m;", false},
      {"two declarations", "const m = { a: 'x' }, n = { b: 'y' }; export default m;", false},
      {"a statement between", "const m = { a: 'x' }; m.a = 'y'; export default m;", false},
      {"a name beyond ASCII", "const m\xC3\xA9 = { a: 'x' }; export default m\xC3\xA9;", false},
      {"a merge conflict where the value goes", "const m =\n=======\n{ a: 'x' }; export default m;", false},
      // Sequences beyond ASCII at the edges of the well-formed table, short and after a long run.
      {"the lowest and highest of each length", "export default { a: '\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF' }", true},
      {"the last before the surrogates", "export default { a: '0123456789abcdef\xED\x9F\xBF' }", true},
      {"a two-byte overlong", "export default { a: '\xC1\xBF' }", false},
      {"a three-byte overlong", "export default { a: '0123456789abcdef\xE0\x9F\xBF' }", false},
      {"a four-byte overlong", "export default { a: '\xF0\x8F\xBF\xBF' }", false},
      {"past the last character", "export default { a: '\xF4\x90\x80\x80' }", false},
      {"a lead byte that starts nothing", "export default { a: '\xF8\x88\x80\x80\x80' }", false},
      {"a continuation alone", "export default { a: '0123456789abcdef\x80' }", false},
      {"a two-byte sequence cut by the quote", "export default { a: '\xD0' }", false},
      {"a three-byte sequence cut after its second byte", "export default { a: '\xE8\xA8', g: 'y' }", false},
      {"a three-byte sequence with ASCII for its third byte", "export default { a: '\xE8\xA8x' }", false},
      {"a run of a script, then ASCII", "export default { a: '\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8 ok' }", true},
      // Texts are scanned 32 bytes at a time from where each starts: what ends them and what
      // makes them no text at the edges of those bytes and of the file.
      {"a text ending at the first chunk's edge", "export default { a: '0123456789abcdef0123456789abcde', g: 'y' }", true},
      {"a text ending just past it", "export default { a: '0123456789abcdef0123456789abcdef0', g: 'y' }", true},
      {"a text of two chunks exactly", "export default { a: '0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde' }", true},
      {"an escape right before the quote", R"(export default { a: '0123456789abcdef0123456789abc\'', g: 'y\\' })", true},
      {"escapes back to back at a chunk's edge", R"(export default { a: '0123456789abcdef0123456789a\\\'\n\t', g: 'y' })", true},
      {"two bytes split by a chunk's edge", "export default { a: '0123456789abcdef0123456789abc\xC3\xA9 x' }", true},
      {"three bytes split by a chunk's edge", "export default { a: '0123456789abcdef0123456789ab\xE8\xA8\xAD\xE8\xA8\xAD' }", true},
      {"four bytes split by a chunk's edge", "export default { a: '0123456789abcdef0123456789abc\xF0\x9F\x98\x80 x' }", true},
      {"three bytes split by an edge, cut short there", "export default { a: '0123456789abcdef0123456789ab\xE8\xA8', g: 'y' }", false},
      {"a stray byte right before the quote", "export default { a: '0123456789abcdef0123456789abcd\xFF', g: 'y' }", false},
      {"a stray byte right after the quote", "export default { a: 'x'\xFF, g: 'y' }", false},
      {"a cut sequence before an escape", "export default { a: '0123456789abcdef\xE8\xA8\\'x' }", false},
      {"a control byte right before a JSON quote", "{\"a\": \"0123456789abcdef0123456789abcd\x01\"}", false, FileSyntax::kJson},
      {"a control byte right after a JSON quote", "{\"a\": \"0123456789abcdef0123456789abcd\"\x01}", false, FileSyntax::kJson},
      {"DEL in a JSON text", "{\"a\": \"0123456789abcdef0123456789abcd\x7F\"}", true, FileSyntax::kJson},
      {"an overlong far in", "export default { a: '0123456789abcdef0123456789abcdef\xC0\xAF' }", false},
      {"a three-byte overlong far in", "export default { a: '0123456789abcdef0123456789abcdef\xE0\x80\xAF' }", false},
      {"a surrogate far in", "export default { a: '0123456789abcdef0123456789abcdef\xED\xB2\x80' }", false},
      {"a surrogate across a chunk's edge", "export default { a: '0123456789abcdef0123456789abc\xED\xA0\x80' }", false},
      {"past U+10FFFF across a chunk's edge", "export default { a: '0123456789abcdef0123456789abc\xF4\x90\x80\x80' }", false},
      {"Hangul and Devanagari, whose leads are narrow",
       "export default { a: '\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 0123456789abcdef' }", true},
      {"a file ending in a long text", "export default { a: '0123456789abcdef0123456789abcdef0123", false},
      {"a file ending in a sequence cut short", "export default { a: '0123456789abcdef0123456789abcdef\xE8\xA8", false},
      {"a file ending right after a quote of the other kind", "export default { a: '0123456789abcdef0123456789abcdef\"", false},
      {"a file ending in an escape", "export default { a: '0123456789abcdef0123456789abcdef\\", false},
      // Names are read sixteen bytes at a time: each kind of byte that ends one, near and far.
      {"a name of every kind of character, past sixteen bytes",
       "export default { a: 'x', AZaz09_$abcdefghijklmnopqrstuvwxyz_0123456789$ZZ: 'y', g: 'z' }", true},
      {"a name ended by white space at sixteen bytes", "export default { abcdefghijklmnop\t: 'x' }", true},
      {"a name ended by a colon at seventeen bytes", "export default { abcdefghijklmnopq:'x' }", true},
      {"a long name ended by a byte beyond ASCII", "export default { abcdefghijklmnopqrstuvwxyz\xC3\xA9: 'x' }", false},
      {"a long name ended by an escape", R"(export default { abcdefghijklmnopqrstuvw\u0061: 'x' })", false},
      {"a long name ended by a backtick", "export default { abcdefghijklmnopqrstuvw`: 'x' }", false},
      {"a long name ended by an at sign", "export default { abcdefghijklmnopqrstuvw@: 'x' }", false},
      {"a long name ended by brackets", "export default { abcdefghijklmnopqrstuvw[: 'x' }", false},
      {"a long name ended by braces", "export default { abcdefghijklmnopqrstuvw{: 'x' }", false},
      {"a long name ended by a slash", "export default { abcdefghijklmnopqrstuvw/: 'x' }", false},
      {"a name at the end of the file", "export default { abcdefghijklmnopqrstuvw", false},
      // White space and comments between tokens, and what is left to the reader there.
      {"no white space at all", "export default{a:'x',g:'y'}", true},
      {"a comment right after a token", "export default {a:/* c */'x',// d\ng:'y'}", true},
      {"a vertical tab between tokens", "export default { a:\v'x' }", false},
      {"members on lines indented by spaces, a comment after the spaces",
       "export default {\n    a: 'x',\n    // c\n    g: 'y',\n      /* d */ b: { c: 'z' }\n}\n", true},
      {"a line break and spaces, then a tab", "export default {\n  \ta: 'x' }", true},
      {"a line break and spaces, then a vertical tab", "export default {\n  \va: 'x' }", false},
      {"a line break and spaces, then a byte beyond ASCII", "export default {\n  \xC2\xA0" "a: 'x' }", false},
      {"a line break and spaces at the end of the file", "export default { a: 'x' }\n   ", true},
      {"a line break and spaces, then a merge conflict", "export default {\n  a: 'x',\n  =======\n  g: 'y' }", false},
      {"JSON on lines indented by spaces", "{\n  \"a\": \"x\",\n  \"b\": {\n    \"c\": \"y\"\n  }\n}\n", true, FileSyntax::kJson},
      {"JSON's comment after a line break and spaces", "{\n  \"a\": \"x\"\n  // no\n}", false, FileSyntax::kJson},
      {"a form feed between tokens", "export default { a:\f'x' }", false},
      {"a slash alone between tokens", "export default { a: / 'x' }", false},
      {"a DEL between tokens", "export default { a:\x7F'x' }", false},
  };
  // The tree is read for each case, including those the quick way should leave, but its answer is
  // compared only when the quick way has one. A case marked false therefore passes whether or not
  // the file reads.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tree = FromTree(finder, c.file, c.syntax);
    const auto plain = FromPlain(finder, c.file, c.syntax);
    // Checked in both directions: taking a file marked false fails, and so does giving up on one
    // marked true, which no comparison below would notice.
    EXPECT_EQ(plain.has_value(), c.plain);
    if (plain) {
      // Guards the dereference of tree. Being an ASSERT in the test body, it ends the whole test,
      // and the cases after it are not run.
      ASSERT_TRUE(tree) << "the quick way read a file that does not read";
      EXPECT_EQ(*plain, *tree);
    }
  }
}

// Tells what it hears as text: "key=text", "key{", "}".
class HeardSink final : public functions::LeafSink {
 public:
  // Answers kDescend, so that the reader tells the nested members and then calls Leave, which
  // writes the closing brace. Nesting thus shows in the text: { a: 'x', b: { c: 'y' } } is heard
  // as "a=x b{ c=y } ", with a space after each piece.
  Next Object(std::string_view key) override {
    heard += std::string(key) + "{ ";
    return Next::kDescend;
  }
  void Leave() override { heard += "} "; }
  Next Text(std::string_view key, std::string_view text) override {
    heard += std::string(key) + "=" + std::string(text) + " ";
    // For a text kSkip means no more than go on, as kDescend would; only kStop makes the reader
    // give up.
    return Next::kSkip;
  }
  // Grows over the whole read and is not cleared, so it also keeps what was heard of a file given
  // up midway. A second read needs a new sink.
  std::string heard;
};

// An object named first is read only by a caller that asks for that form; any other hears of
// the file no more than that it is not read so.
TEST(PlainLeavesTest, ReadsAnObjectNamedFirstOnlyWhenAsked) {
  const struct {
    std::string_view file;
    FileSyntax syntax;
  } cases[] = {
      {"const m = { a: 'x', b: { c: 'y' } }; export default m;", FileSyntax::kJavaScript},
      {"import type { M } from './m';\nconst m: M = { a: 'x', b: { c: 'y' } };\nexport default m;\n", FileSyntax::kTypeScript},
  };
  // Each file is read twice with the form argument as the only difference, so that argument alone
  // accounts for the two outcomes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    HeardSink asked;
    EXPECT_EQ(functions::ReadPlainLeaves(c.file, c.syntax, asked, functions::PlainForms::kNamedToo),
              functions::PlainRead::kRead);
    // The imported type, the declared name and its annotation do not reach the sink: both files
    // are heard alike, as the members of the object.
    EXPECT_EQ(asked.heard, "a=x b{ c=y } ");
    HeardSink not_asked;
    // Without the fourth argument the form is kExported. The first token then has to start with e,
    // and these files start with c and i, so the reader gives up before it calls the sink.
    EXPECT_EQ(functions::ReadPlainLeaves(c.file, c.syntax, not_asked), functions::PlainRead::kNotPlain);
    // Proves more than kNotPlain does, which would also allow that part of the file had been told.
    EXPECT_EQ(not_asked.heard, "");
  }
}

// A source's rows, and the objects they lie in, the quick way and from the tree.
TEST(PlainLeavesTest, SourceRowsAreTheTrees) {
  // Here the file is itself the source, so the order of its members is the order of its rows. That
  // is why an index key is given up on here, while a quoted '1' in a file looked up against a
  // source is taken: there the source fixes the rows. '07x', '1.5' and '' are no array indices and
  // keep their place.
  const struct {
    std::string_view name;
    std::string_view file;
    bool plain;
  } cases[] = {
      {"the usual source", kSource, false},  // its index keys go first, which only the tree does
      {"flat", "export default { a: 'x', 'b.c': \"y\", c: 'it\\'s' }", true},
      {"nested, with empty objects", "export default { a: { b: {}, c: { d: 'x', e: {} } }, f: {}, g: { h: { i: {} } } }", true},
      {"an empty file object", "export default {}", true},
      {"a repeated key", "export default { a: 'x', b: 'y', a: 'z' }", false},
      {"a repeated object", "export default { a: { b: 'x' }, a: { c: 'y' } }", false},
      {"the same key at two levels", "export default { a: { a: 'x' }, b: { a: 'y' } }", true},
      {"an index key", "export default { '7': 'x' }", false},
      {"an index-like key", "export default { '07x': 'x', '1.5': 'y', '': 'empty' }", true},
      {"a number", "export default { a: 1 }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const, because LanguageFile can only be moved, and the next statement moves it out.
    auto tree = LanguageFile::Read(c.file, FileSyntax::kJavaScript);
    // Turns the expected into the optional that the helper takes; a file that does not read
    // becomes an empty one, which passes as long as the quick way gives up too.
    ExpectSameRows(c.file, FileSyntax::kJavaScript,
                   tree ? std::optional<LanguageFile>(std::move(*tree)) : std::nullopt, c.plain);
  }
}

// The quick way's texts, escapes decoded, at their rows (the index keys come first).
TEST(PlainLeavesTest, DecodesTheTextsTheTreeDecodes) {
  const auto source = LanguageFile::Read(kSource, FileSyntax::kJavaScript);
  // The rows below are made from the source, so without it the test cannot go on.
  ASSERT_TRUE(source);
  const auto rows = functions::RowsOf(*source);
  const RowFinder finder(rows);
  const auto told = FromPlain(finder, R"(export default { a: 'it\'s\n', g: "\"q\" \\ \z" })", FileSyntax::kJavaScript);
  ASSERT_TRUE(told);
  // The expected texts are written out instead of taken from the tree, so a mistake shared by both
  // readers would show. The rows count as "0" 0, "1" 1, a 2, "b.c" 3, c in b 4, e in d 5, the
  // empty f 6 and g 7; the empty object takes a row too, or g would be at 6.
  EXPECT_EQ(told->texts, (std::vector<std::pair<std::size_t, std::string>>{{2, "it's\n"}, {7, "\"q\" \\ z"}}));
}

// A folder's files against each one of them as the source, both ways: a real project's files
// are what the quick way must get right.
// Answers how many files the quick way read.
std::size_t CompareFolder(const std::filesystem::path& folder) {
  // Path and bytes of each file. The bytes are kept in memory because each file is read again
  // against each source.
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Passes over directories and files whose extension names no known syntax, which SyntaxOfPath
    // would otherwise read as JavaScript.
    if (!entry.is_regular_file() || !functions::SyntaxOfName(entry.path().filename().string())) continue;
    // Binary, so that line ends and a byte-order mark reach the readers as they are on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(entry.path().string(), bytes.str());
  }
  // A directory is listed in no set order; sorting by path makes failures come in the same order
  // from run to run.
  std::ranges::sort(files);
  // Runs parallel to files: trees[i] belongs to files[i]. It is filled after the sort, since a
  // later reordering of files would break the match.
  std::vector<std::optional<LanguageFile>> trees;
  for (const auto& [name, bytes] : files) {
    // Each tree is read once and used again for each source, which leaves only the quick reading
    // to be repeated in the inner loop.
    auto file = LanguageFile::Read(bytes, functions::SyntaxOfPath(name));
    trees.push_back(file ? std::optional<LanguageFile>(std::move(*file)) : std::nullopt);
  }
  // Counts reads, one for each pair of source and file, a file against itself included: two files
  // that are taken both times give 4.
  std::size_t plain_reads = 0;
  for (std::size_t s = 0; s < files.size(); ++s) {
    SCOPED_TRACE(files[s].first + " as the source");
    // Stands before the check for a tree on purpose: a file that does not read is thereby still
    // tested for the quick way having given up on it. No expectation is passed, as a folder may
    // hold files of other forms.
    ExpectSameRows(files[s].second, functions::SyntaxOfPath(files[s].first), trees[s]);
    // Without a tree there are no rows to look the other files up by. The file still takes its
    // turn in the inner loop under other sources.
    if (!trees[s]) continue;
    const auto rows = functions::RowsOf(*trees[s]);
    const RowFinder finder(rows);
    for (std::size_t f = 0; f < files.size(); ++f) {
      SCOPED_TRACE(files[s].first + " against " + files[f].first);
      const auto plain = FromPlain(finder, files[f].second, functions::SyntaxOfPath(files[f].first));
      // Giving up is allowed for a single file; the caller decides by the returned count whether
      // there were too few reads.
      if (!plain) continue;
      ++plain_reads;
      if (!trees[f]) {
        // Googletest's ASSERT macros return without a value and so cannot be used in a function
        // that returns a count. The failure is recorded, and the next line keeps the missing tree
        // from being dereferenced.
        ADD_FAILURE() << "the quick way read a file that does not read";
        continue;
      }
      EXPECT_EQ(*plain, FromTree(finder, *trees[f]));
    }
  }
  return plain_reads;
}

TEST(PlainLeavesTest, TellsRealProjectsAsTheTreeDoes) {
  // The folders are found from the path this source was compiled under, not from the working
  // directory, so the test may be started from anywhere as long as that path still leads there.
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  const std::filesystem::path projects = here.parent_path() / "tests/real_projects";
  const std::filesystem::path drift = here.parent_path().parent_path() / "shared/corpus/real-drift";
  // directory_iterator throws on a folder that does not exist. With the check, a checkout without
  // the folder leaves this part out.
  if (std::filesystem::exists(projects)) {
    for (const auto& project : std::filesystem::directory_iterator(projects)) {
      // Projects are compared one at a time, as the number of pairs grows with the square of the
      // number of files. The count is not used, since a project may well hold nothing of the plain
      // form.
      if (project.is_directory()) CompareFolder(project.path());
    }
  }
  // Its files are of the plain form, which the quick way must take, not just leave alone.
  if (std::filesystem::exists(drift)) {
    // Comparing alone would pass if the quick way gave up on everything; asking for at least one
    // read rules that out.
    EXPECT_GT(CompareFolder(drift), 0u);
  }
}

}  // namespace
