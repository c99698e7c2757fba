/*
 * Checks functions::ReadKeyTable on folders of small language files: which file becomes the
 * source, which rows its values give, which of them another file lacks, and how unreadable files,
 * stray names and failed loads are reported. A test first writes its files into a TempDir and then
 * loads the folder. Load turns a failed load into an exception, while Column, MissingKeys and Rows
 * reduce the table to plain values that one expectation can compare. The parameterised suites run
 * one test body over many small sources, and the last test compares counts with a corpus folder
 * when there is one.
 */
#include "functions/key_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "functions/language_names.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;
using types::FileRead;

// Tail of the reason for a file that cannot be parsed, after its line, column and fault. Merge
// conflict reasons do not carry it, so those tests compare without it. The dash and ellipses must
// match what the reader writes byte for byte.
constexpr std::string_view kFormsRead =
    " \u2014 Keldrane reads export default {\u2026}, module.exports = {\u2026}, exports.default = {\u2026}, "
    "const NAME = {\u2026} with export default NAME, and JSON";

// The keys of the rows that `name`'s column lacks.
std::vector<std::string> MissingKeys(const types::KeyTable& table, const std::string& name) {
  for (const auto& file : table.files) {
    if (file.name != name) continue;
    std::vector<std::string> keys;
    // A column stores its gaps as indexes into table.rows, so the keys come out in the order the
    // column lists them. at() throws on an index outside the rows instead of reading past them.
    for (const std::size_t row : file.missing) keys.push_back(table.rows.at(row).key);
    return keys;
  }
  // Throwing keeps "there is no such column" apart from "the column lacks nothing", which would
  // otherwise both be an empty list.
  throw std::runtime_error("no column " + name);
}

// The result refers into `table`, so the table must be kept in a local variable for as long as the
// column is used. AFileThatCannotBeOpenedIsANoteNamingIt relies on the exception thrown when no
// column has the name.
const types::FileColumn& Column(const types::KeyTable& table, const std::string& name) {
  for (const auto& file : table.files) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("no column " + name);
}

// Flattens the rows to pairs so that a single EXPECT_EQ checks keys, texts and order together.
std::vector<std::pair<std::string, std::string>> Rows(const types::KeyTable& table) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& row : table.rows) rows.emplace_back(row.key, row.text);
  return rows;
}

// Loads a folder of the given files, failing the test when the load fails.
types::KeyTable Load(const TempDir& dir, const functions::SourceChoice& source = {}) {
  auto table = functions::ReadKeyTable(dir.path(), source);
  // GoogleTest reports an exception that leaves a test body as a failure, with this text, so
  // callers can use the table without checking it first.
  if (!table) throw std::runtime_error(table.error().text);
  return std::move(*table);
}

// One source file, one other file and the rows the other must lack, in the table's order.
// `other_name` stands last with a default so that only cases needing another extension, such as
// .ts or .json, have to give it.
struct PresenceCase {
  const char* name;
  std::string source;  // en_US.js
  std::string other;   // written as `other_name`
  std::vector<std::string> missing;
  const char* other_name = "xx_XX.js";
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter, in
// place of the struct's raw bytes. The suites without a name generator number their tests, so this
// name is what tells the cases apart.
void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class KeyPresenceTest : public testing::TestWithParam<PresenceCase> {};

// A file holds a row when it has a value at the row's path, however the module writes it.
TEST_P(KeyPresenceTest, ValuesAtTheRowsPathAreHeld) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "en_US.js", c.source);
  WriteBytes(dir / c.other_name, c.other);
  const auto table = Load(dir);
  const auto& column = Column(table, c.other_name);
  // An unreadable column also has an empty `missing`, so without this check the cases that expect
  // no gaps would pass on a file that was never understood.
  EXPECT_EQ(column.read, FileRead::kObject) << column.reason;
  EXPECT_EQ(column.reason, "");
  EXPECT_EQ(MissingKeys(table, c.other_name), c.missing);
  // The source is measured like the others and must hold each row it gave.
  EXPECT_TRUE(Column(table, "en_US.js").missing.empty());
}

// In each case the letters of the missing key do occur in the other file, but not as a member at
// the row's path, so a search of the text would wrongly find it. For example `monday` occurs
// inside `monday_short`, and `greeting` below `old` has the path old.greeting, not greeting.
INSTANTIATE_TEST_SUITE_P(
    NotHeldByText, KeyPresenceTest,
    testing::Values(
        PresenceCase{"KeyInsideALongerKey", "export default {\nsubtitle:'Sub',\ntitle:'Title',\n}\n",
                     "export default {\nsubtitle:'Untertitel',\n}\n", {"title"}},
        PresenceCase{"DayInsideItsShortForm", "export default {\nmonday:'Monday',\nmonday_short:'Mon',\n}\n",
                     "export default {\nmonday_short:'Mo',\n}\n", {"monday"}},
        PresenceCase{"KeyInsideAValue", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n",
                     "export default {\ntitle:'the greeting of the day',\n}\n", {"greeting"}},
        PresenceCase{"KeyInsideALineComment", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n",
                     "export default {\n// greeting: to do\ntitle:'Titel',\n}\n", {"greeting"}},
        PresenceCase{"KeyInsideABlockComment", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n",
                     "export default {\n/* greeting:'Hallo', */\ntitle:'Titel',\n}\n", {"greeting"}},
        PresenceCase{"KeyAtAnotherLevel", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n",
                     "export default {\ntitle:'Titel',\nold:{greeting:'Hallo'},\n}\n", {"greeting"}}));

INSTANTIATE_TEST_SUITE_P(
    KeysWrittenQuotedOrEscaped, KeyPresenceTest,
    testing::Values(
        PresenceCase{"SingleQuotedDottedKey", "export default {\n'home.title':'Home',\nlast:'Last',\n}\n",
                     "export default {\n'home.title':'Accueil',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"EscapedApostropheInKey", "export default {\n\"don't\":'Do not',\nlast:'Last',\n}\n",
                     "export default {\n'don\\'t':'Ne pas',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"UnicodeEscapeInDoubleQuotedKey", "export default {\nab:'AB',\nlast:'Last',\n}\n",
                     "export default {\n\"a\\u0062\":'AB',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"LineContinuationInKey", "export default {\nab:'AB',\nlast:'Last',\n}\n",
                     "export default {\n'a\\\nb':'AB',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"DoubleQuotedKeyTrailingCommaAndComments",
                     "export default {\nab:'AB',\n\"last\":'Last'\n}\n",
                     "export default { // added by hand\n\"last\": \"Dernier\", /* c */ ab: 'AB',\n}\n", {}},
        PresenceCase{"EscapedNonAsciiKey", "export default {\n'caf\xC3\xA9':'Cafe',\nlast:'Last',\n}\n",
                     "export default {\n'caf\\u00e9':'Caf\xC3\xA9',\nlast:'Dernier',\n}\n", {}}));

// Every form the reader takes is told by its object, whatever the source's own form.
INSTANTIATE_TEST_SUITE_P(
    ModuleForms, KeyPresenceTest,
    testing::Values(
        PresenceCase{"SemicolonAfterTheBrace", "export default {\na:'A',\nb:'B',\n}\n",
                     "export default {\n  a:'x',\n};\n", {"b"}},
        PresenceCase{"ModuleExports", "export default {\na:'A',\nb:'B',\n}\n", "module.exports = {\n  b:'x',\n};\n",
                     {"a"}},
        PresenceCase{"ExportsDefault", "export default {\na:'A',\nb:'B',\n}\n",
                     "\"use strict\";\nObject.defineProperty(exports, \"__esModule\", { value: true });\n"
                     "exports.default = {a:'x', b:'y'};\n",
                     {}},
        PresenceCase{"NamedConstant", "export default {\na:'A',\nb:'B',\n}\n",
                     "const texts = {\n  b: 'x',\n};\nexport default texts;\n", {"a"}},
        PresenceCase{"TypeScriptAsConst", "export default {\na:'A',\nb:'B',\n}\n",
                     "export default {\n  a: 'x',\n} as const;\n", {"b"}, "xx_XX.ts"},
        PresenceCase{"Json", "export default {\na:'A',\nb:{c:'C'},\n}\n", "{\"b\": {\"c\": \"x\"}}\n", {"a"},
                     "xx_XX.json"}));

// A path joins its keys with dots, and a key that itself holds a dot is quoted. So the member
// title inside home gives home.title, while the single member 'home.title' gives "home.title" with
// its quotes, and the two stay separate rows. An object with members gives rows only for what is
// below it, but an empty one is a row itself.
TEST(KeyTableTest, NestedRowsAreTheSourcesLeavesByPathInItsOrder) {
  TempDir dir;
  WriteBytes(dir / "en_US.js",
             "export default {\n"
             "  title: 'Title',\n"
             "  home: { title: 'Home', menu: { open: 'Open', close: 'Close' } },\n"
             "  'home.title': 'Dotted',\n"
             "  empty: {},\n"
             "  count: 3, on: true, none: null, list: ['a', 1], greet: `Hi ${name}`,\n"
             "}\n");
  WriteBytes(dir / "de_DE.js",
             "export default {\n"
             "  home: { menu: { open: 'Öffnen' }, title: 'Start' },\n"  // another order
             "  'home.title': 'Punkt',\n"
             "  empty: { later: 'x' },\n"  // an object where the source's is empty holds it
             "  count: 'drei',\n"          // a value of another kind holds it
             "}\n");
  WriteBytes(dir / "fr_FR.js",
             "export default {\n"
             "  title: 'Titre', home: 'Accueil',\n"  // a text where the source has an object
             "  empty: {}, count: 3, on: false, none: null, list: [], greet: 'Salut',\n"
             "  'home.title': 'Point',\n"
             "}\n");
  const auto table = Load(dir);
  EXPECT_TRUE(table.nested);
  EXPECT_EQ(table.source, "en_US.js");
  const std::vector<std::string> keys = {"title",  "home.title", "home.menu.open", "home.menu.close", "\"home.title\"",
                                         "empty",  "count",      "on",             "none",            "list",
                                         "greet"};
  std::vector<std::string> got_keys;
  for (const auto& [key, text] : Rows(table)) got_keys.push_back(key);
  EXPECT_EQ(got_keys, keys);
  // Indexes follow the key list above: 0 is title, 4 the quoted "home.title" and 6 count. A
  // string's text is its content without quotes, whereas numbers, booleans, null, lists and
  // templates show as they are written in the source, backticks included.
  EXPECT_EQ(table.rows.at(0).text, "Title");
  EXPECT_EQ(table.rows.at(4).text, "Dotted");
  EXPECT_EQ(table.rows.at(6).text, "3");
  EXPECT_EQ(table.rows.at(7).text, "true");
  EXPECT_EQ(table.rows.at(8).text, "null");
  EXPECT_EQ(table.rows.at(9).text, "['a', 1]");
  EXPECT_EQ(table.rows.at(10).text, "`Hi ${name}`");

  // The gaps follow the source's order, although de_DE.js writes menu before title.
  EXPECT_EQ(MissingKeys(table, "de_DE.js"),
            (std::vector<std::string>{"title", "home.menu.close", "on", "none", "list", "greet"}));
  // A text at home has nothing below it, so the three rows under home are all missing. The quoted
  // 'home.title' member fills only its own row and not the nested home.title. Empty or different
  // values, such as list: [] and on: false, still count as held.
  EXPECT_EQ(MissingKeys(table, "fr_FR.js"), (std::vector<std::string>{"home.title", "home.menu.open", "home.menu.close"}));
}

// Rows follow the member order of a JavaScript object: integer-like keys first in ascending order,
// then the others as first written. So '2' and "1" move ahead of b as 1, 2, although b is written
// first. The repeated b keeps its first place, before count, and takes the later value.
TEST(KeyTableTest, FlatSourceIsNotNestedAndKeepsItsMemberOrder) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\nb:'Bee',\n'2':'two',\n\"1\":'one',\nb:'Bee again',\ncount:3,\n}\n");
  const auto table = Load(dir);
  EXPECT_FALSE(table.nested);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1", "one"}, {"2", "two"}, {"b", "Bee again"}, {"count", "3"}};
  EXPECT_EQ(Rows(table), expected);
}

struct RepeatedSourceKeyCase {
  const char* name;
  std::string source;  // en_US.js, plain enough for the quick reading but for its repeated key
  std::string other;   // de_DE.js
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::string> missing;
};

void PrintTo(const RepeatedSourceKeyCase& c, std::ostream* os) { *os << c.name; }

class RepeatedSourceKeyTest : public testing::TestWithParam<RepeatedSourceKeyCase> {};

// The later member's value stands at the first one's place, as the tree has it, and the other
// files are looked at against those rows.
TEST_P(RepeatedSourceKeyTest, RowsAreTheTreesAndOtherFilesAreMeasuredByThem) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "en_US.js", c.source);
  WriteBytes(dir / "de_DE.js", c.other);
  const auto table = Load(dir);
  // Compared as a whole, so a row left over from the replaced value, or one moved to the later
  // member's place, fails the test.
  EXPECT_EQ(Rows(table), c.rows);
  EXPECT_EQ(MissingKeys(table, "de_DE.js"), c.missing);
}

// The later value replaces the earlier one and is not merged with it. In ObjectAgain n:{x:'1'}
// followed by n:{y:'3'} leaves only n.y, so a de_DE.js with n.x still lacks n.y. In
// ObjectInPlaceOfText the row becomes a.c at the first place of a, and a text at a does not hold
// it.
INSTANTIATE_TEST_SUITE_P(
    Sources, RepeatedSourceKeyTest,
    testing::Values(
        RepeatedSourceKeyCase{"TextAgain", "export default {\na:'1',\nb:'2',\na:'3',\n}\n",
                              "export default {\nb:'x',\n}\n", {{"a", "3"}, {"b", "2"}}, {"a"}},
        RepeatedSourceKeyCase{"ObjectInPlaceOfText", "export default {\na:'1',\nb:'2',\na:{c:'3'},\n}\n",
                              "export default {\nb:'x',\na:'y',\n}\n", {{"a.c", "3"}, {"b", "2"}}, {"a.c"}},
        RepeatedSourceKeyCase{"ObjectAgain", "export default {\nn:{x:'1'},\nm:'2',\nn:{y:'3'},\n}\n",
                              "export default {\nm:'x',\nn:{x:'y'},\n}\n", {{"n.y", "3"}, {"m", "2"}}, {"n.y"}},
        RepeatedSourceKeyCase{"NestedKeyAgain", "export default {\nn:{x:'1',\nx:'2'},\nm:'3',\n}\n",
                              "export default {\nn:{x:'y'},\n}\n", {{"n.x", "2"}, {"m", "3"}}, {"m"}}),
    [](const testing::TestParamInfo<RepeatedSourceKeyCase>& info) { return std::string(info.param.name); });

// No row here has a path of more than one key, so `nested` cannot be told from the row keys alone.
// The empty object is enough to set it, and it is a row that another file can lack.
TEST(KeyTableTest, AnEmptyObjectBelowTheRootMakesTheSourceNested) {
  TempDir dir;
  WriteBytes(dir / "en.json", "{\"a\": \"A\", \"later\": {}}");
  WriteBytes(dir / "de.json", "{\"a\": \"B\"}");
  const auto table = Load(dir);
  EXPECT_TRUE(table.nested);
  EXPECT_EQ(table.source, "en.json");
  EXPECT_EQ(MissingKeys(table, "de.json"), std::vector<std::string>{"later"});
}

// `fault` is only the middle of the expected reason: the test puts the file name before it and the
// accepted forms after it.
struct UnreadableCase {
  const char* name;
  std::string other;  // xx_XX.js
  std::string fault;  // "line 3, column 1: ..."
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFileTest : public testing::TestWithParam<UnreadableCase> {};

// A file the reader cannot take is a column that says why, and nothing is known of its keys:
// it lacks none and holds none.
TEST_P(UnreadableFileTest, IsAColumnWithItsReasonAndNoGaps) {
  const auto& c = GetParam();
  TempDir dir;
  // The source has three rows, so the empty `missing` expected below cannot come from having no
  // rows to lack.
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\ntitle:'Title',\nsubtitle:'Subtitle',\n}\n");
  WriteBytes(dir / "xx_XX.js", c.other);
  const auto table = Load(dir);
  const auto& column = Column(table, "xx_XX.js");
  EXPECT_EQ(column.read, FileRead::kError);
  // The code comes from the file's name, so it is known even when the content cannot be read.
  EXPECT_EQ(column.code, "xx_XX");
  EXPECT_EQ(column.reason, "xx_XX.js, " + c.fault + std::string(kFormsRead));
  EXPECT_TRUE(column.missing.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, UnreadableFileTest,
    testing::Values(
        UnreadableCase{"SemicolonInsideTheObject", "export default {\n  greeting:'Hallo';\n}\n",
                       "line 2, column 19: unexpected ';'"},
        UnreadableCase{"UnclosedObject", "export default {\n  greeting:'Hallo',\n", "line 1, column 16: unclosed {"},
        UnreadableCase{"MissingComma", "export default {\n  greeting:'Hallo'\n  title:'Titel'\n}\n",
                       "line 3, column 3: unexpected 'title'"},
        UnreadableCase{"TopLevelArray", "export default [\n  'greeting',\n]\n",
                       "line 1, column 16: the exported value is not an object"},
        UnreadableCase{"TopLevelStringAfterComments", "export default\n// the texts\n/* follow */ 'title'\n",
                       "line 3, column 14: the exported value is not an object"},
        UnreadableCase{"NoExport", "const texts = {greeting:'Hallo'};\n", "line 2, column 1: the file exports no object"},
        UnreadableCase{"EmptyFile", "", "line 1, column 1: the file exports no object"}));

// A file git left mid-merge is an unreadable column named as such, in a flat folder and in
// a folder of namespaces alike; the other files still give their gaps.
TEST(KeyTableTest, AFileWithAMergeConflictIsAColumnThatNamesIt) {
  const std::string conflicted = "export default {\n  a: 'A',\n<<<<<<< HEAD\n  b: 'B',\n=======\n  b: 'C',\n>>>>>>> topic\n};\n";
  const std::string twice = "{\r\n<<<<<<< ours\r\n\"a\": \"A\"\r\n||||||| base\r\n=======\r\n\"a\": \"B\"\r\n>>>>>>> theirs\r\n"
                            "<<<<<<< ours\r\n=======\r\n>>>>>>> theirs\r\n}\r\n";
  // `column` is the name of the broken column and `reason` its full text. The default of `lacks`
  // fits the flat folders; a row from a folder of namespaces has the namespace before its key, as
  // in "home: b". There the column is named after the language folder, while the reason names the
  // file inside it.
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string column;
    std::string reason;
    std::string other;  // a column read as usual, and the key it lacks
    std::string lacks = "b";
  };
  const Case cases[] = {
      {"Flat",
       {{"en_US.js", "export default {\na:'A',\nb:'B',\n}\n"}, {"de_DE.js", conflicted}, {"fr_FR.js", "export default {a:'A'}"}},
       "de_DE.js",
       "de_DE.js: merge conflict at lines 3\u20137",
       "fr_FR.js"},
      {"Diff3WithCrlfAndTwoConflicts",
       {{"en_US.js", "export default {\na:'A',\nb:'B',\n}\n"}, {"de_DE.json", twice}, {"fr_FR.js", "export default {a:'A'}"}},
       "de_DE.json",
       "de_DE.json: merge conflict at lines 2\u20137 and 1 more",
       "fr_FR.js"},
      {"Namespaced",
       {{"en/home.js", "export default {\na:'A',\nb:'B',\n}\n"}, {"de/home.js", conflicted}, {"fr/home.js", "export default {a:'A'}"}},
       "de",
       "de/home.js: merge conflict at lines 3\u20137",
       "fr",
       "home: b"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, text] : c.files) {
      // For a flat name the parent is the temporary folder itself, which exists already, so this
      // creates something only for names such as de/home.js.
      std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
      WriteBytes(dir / name, text);
    }
    const auto table = Load(dir);
    const auto& column = Column(table, c.column);
    EXPECT_EQ(column.read, FileRead::kError) << c.name;
    EXPECT_EQ(column.reason, c.reason) << c.name;
    EXPECT_TRUE(column.missing.empty()) << c.name;
    EXPECT_EQ(MissingKeys(table, c.other), std::vector<std::string>{c.lacks}) << c.name;
  }
}

// A name that holds no file to read gives no column, which could say nothing of its keys; the
// table names it under itself with why.
TEST(KeyTableTest, AFileThatCannotBeOpenedIsANoteNamingIt) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\n}\n");
  // The link is stored with the relative target gone.js, while the expected reason shows the
  // target placed in the link's own folder. The assertion ends the test if the link cannot be
  // made, since the rest would then check an ordinary missing file.
  ASSERT_EQ(::symlink("gone.js", (dir / "de_DE.js").c_str()), 0);
  const auto table = Load(dir);
  EXPECT_THROW(Column(table, "de_DE.js"), std::runtime_error);
  // Fatal on purpose: the next lines index the first note.
  ASSERT_EQ(table.notes.size(), 1u);
  EXPECT_EQ(table.notes[0].name, "de_DE.js");
  EXPECT_EQ(table.notes[0].reason, "a symbolic link to " + (dir / "gone.js") + ", which does not exist");
}

TEST(KeyTableTest, OnlyLanguageFilesAreColumnsTheRestIsListed) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\nb:'B',\nc:'C',\n}\n");
  // Enough files that several threads share them; each file lacks a different key.
  std::map<std::string, std::vector<std::string>> expected;
  const char* keys[] = {"a", "b", "c"};
  for (int i = 0; i < 30; ++i) {
    // The first letter runs through the alphabet and the second counts the rounds, so the 30 names
    // differ: 0 gives aa_XX.js, 25 gives za_XX.js and 26 gives ab_XX.js.
    const std::string name = std::string(1, static_cast<char>('a' + i % 26)) + std::string(1, static_cast<char>('a' + i / 26)) + "_XX.js";
    std::string text = "export default {\n";
    for (int k = 0; k < 3; ++k) {
      // Leaves out key i % 3. File 0 thus lacks a and file 1 lacks b, so a result stored under the
      // wrong file would show up for neighbouring files.
      if (k != i % 3) text += std::string(keys[k]) + ":'x',\n";
    }
    WriteBytes(dir / name, text + "}\n");
    expected[name] = {keys[i % 3]};
  }
  // The length is given because the data starts with a NUL byte, at which a string built from the
  // bare literal would end. The bytes contain the letters of all three keys, but the name is no
  // language's, so the file must not become a column.
  WriteBytes(dir / ".DS_Store", std::string("\x00\x01\xFF binary a b c", 16));
  WriteBytes(dir / "README.md", "# texts\n");
  // The extension is one the reader takes, but index is not a language code, so the file belongs
  // among the others.
  WriteBytes(dir / "index.js", "export { default as en } from './en_US.js'\n");
  // This name must appear in none of the lists checked below: not in the columns, the others or
  // the notes.
  WriteBytes(dir / ".en_US.js.tmp-0123456789abcdef", "export default {}");
  std::filesystem::create_directory(dir / "fr_FR.js");
  const auto table = Load(dir);

  std::vector<std::string> names;
  for (const auto& file : table.files) names.push_back(file.name);
  std::vector<std::string> languages = {"en_US.js"};
  for (const auto& [name, missing] : expected) languages.push_back(name);
  // Puts en_US.js in its place among the generated names, since the table is expected to list its
  // columns in byte order of their names.
  std::sort(languages.begin(), languages.end());
  EXPECT_EQ(names, languages);
  for (const auto& [name, missing] : expected) EXPECT_EQ(MissingKeys(table, name), missing) << name;
  EXPECT_EQ(Column(table, "aa_XX.js").code, "aa_XX");
  // The folder fr_FR.js is named apart: by its name it would be a language.
  EXPECT_EQ(table.others, (std::vector<std::string>{".DS_Store", "README.md", "index.js"}));
  ASSERT_EQ(table.notes.size(), 1u);
  EXPECT_EQ(table.notes[0].name, "fr_FR.js");
  EXPECT_EQ(table.notes[0].reason, "a folder");
}

TEST(KeyTableTest, TheSourceIsChosenOrTheDefault) {
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "export default {\na:'A',\nb:'B',\n}\n");
  WriteBytes(dir / "en-US.json", "{\"a\": \"A\"}");
  WriteBytes(dir / "en.js", "export default {\nb:'B',\n}\n");
  struct Case {
    functions::SourceChoice choice;
    std::string source;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{}, "en-US.json", {"a"}},
      {{.wanted = "de_DE"}, "de_DE.js", {"a", "b"}},
      {{.wanted = "de-de"}, "de_DE.js", {"a", "b"}},
      {{.wanted = "en.js"}, "en.js", {"b"}},
      {{.wanted = "it_IT", .fall_back = true}, "en-US.json", {"a"}},
  };
  for (const auto& c : cases) {
    const auto table = Load(dir, c.choice);
    EXPECT_EQ(table.source, c.source) << c.choice.wanted;
    std::vector<std::string> keys;
    for (const auto& row : table.rows) keys.push_back(row.key);
    EXPECT_EQ(keys, c.keys) << c.choice.wanted;
    EXPECT_TRUE(Column(table, c.source).missing.empty());
  }
  // Changing the source changes the rows and with them the gaps: measured against de_DE.js, en.js
  // lacks a.
  EXPECT_EQ(MissingKeys(Load(dir, {.wanted = "de_DE"}), "en.js"), std::vector<std::string>{"a"});
}

// A folder, given as names and contents, whose load must fail with exactly `error`. `wanted` is
// passed on as the chosen source.
struct FailureCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string error;
  std::string wanted = "";
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SourceFileTest : public testing::TestWithParam<FailureCase> {};

// The source gives the rows: without its object there is no table, and the failure is logged
// like every failed load.
TEST_P(SourceFileTest, FailsTheLoadWithItsReason) {
  const auto& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) WriteBytes(dir / name, text);
  // The capture surrounds only the load and is ended before the first assertion, so a failing
  // assertion cannot leave stderr redirected for later tests. ReadKeyTable is called directly
  // because Load would throw on the failure wanted here.
  testing::internal::CaptureStderr();
  const auto table = functions::ReadKeyTable(dir.path(), {.wanted = c.wanted});
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error().text, c.error);
  // Only the end is compared, because a log line carries more text before the message. The count
  // of newlines then shows that the failure was logged once and on one line.
  EXPECT_TRUE(logged.ends_with(" " + c.error + "\n")) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

// Only names decide whether there is a source: README.md with the content en_US does not count,
// nor does En_US.js, whose case differs from the default name. README.md exists in
// ChosenNoLanguage but is no language file. An unterminated string is reported at its opening
// quote, here column 5. A conflict in the source fails the load, whereas in another file it only
// spoils that column.
INSTANTIATE_TEST_SUITE_P(
    SourceFile, SourceFileTest,
    testing::Values(
        FailureCase{"Absent", {{"de_DE.js", "export default {a:'A'}"}, {"README.md", "en_US"}},
                    "the folder holds no en_US, en-US or en language file"},
        FailureCase{"EmptyFolder", {}, "the folder holds no en_US, en-US or en language file"},
        FailureCase{"OnlyMixedCase", {{"En_US.js", "export default {a:'A'}"}},
                    "the folder holds no en_US, en-US or en language file"},
        FailureCase{"ChosenAbsent", {{"en_US.js", "export default {a:'A'}"}}, "the folder holds no it_IT language file",
                    "it_IT"},
        FailureCase{"ChosenNoLanguage", {{"en_US.js", "export default {a:'A'}"}, {"README.md", "x"}},
                    "the folder holds no README.md language file", "README.md"},
        FailureCase{"SemicolonInside", {{"en_US.js", "export default {\n  a:'A';\n};\n"}, {"de_DE.js", "export default {a:'A'}"}},
                    "en_US.js, line 2, column 8: unexpected ';'" + std::string(kFormsRead)},
        FailureCase{"Truncated", {{"en_US.js", "export default {\n  a:'A"}},
                    "en_US.js, line 2, column 5: unterminated string" + std::string(kFormsRead)},
        FailureCase{"MergeConflict",
                    {{"en_US.js", "<<<<<<< HEAD\nexport default {a:'A'}\n=======\nexport default {a:'B'}\n>>>>>>> topic\n"},
                     {"de_DE.js", "export default {a:'A'}"}},
                    "en_US.js: merge conflict at lines 1\u20135"},
        FailureCase{"AnArray", {{"en.json", "[\"a\"]"}},
                    "en.json, line 1, column 1: the file's value is not an object" + std::string(kFormsRead)}));

TEST(KeyTableTest, ABadFolderFailsWithTheListingsTextLoggedOnce) {
  TempDir dir;
  // Only the path is formed; the folder is never created.
  const std::string missing = dir / "nowhere";
  testing::internal::CaptureStderr();
  const auto table = functions::ReadKeyTable(missing);
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error().text, "open " + missing + ": no such file or directory");
  EXPECT_TRUE(logged.ends_with(" open " + missing + ": no such file or directory\n")) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

// Counts of missing keys per file in the real project, as page script's JSON5 module gives
// them (member test on JSON5.parse of each text less its first "export default"). The
// substring test showed 8, 7, 1, 1, 2, 1, 21 and 9 fewer in the files marked below.
TEST(KeyTableCorpusTest, CountsOfTheRealProject) {
  // Goes up three levels from this source file: to functions, to the folder above it, and to the
  // one above that, which must contain shared.
  const std::string corpus =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared/corpus/real-drift").string();
  if (!testsupport::Exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  TempDir dir;
  // Without the recursive option, copy takes the folder's own files but not the content of
  // subfolders.
  std::filesystem::copy(corpus, dir / "lang");
  const auto table = functions::ReadKeyTable(dir / "lang");
  ASSERT_TRUE(table) << table.error().text;
  EXPECT_EQ(table->rows.size(), 760u);
  EXPECT_FALSE(table->nested);
  EXPECT_TRUE(table->others.empty());

  // Gaps out of 760 rows, so bg_BG.js with 477 still holds 283. The maps are compared as a whole,
  // so a column too many or too few fails as well.
  const std::map<std::string, std::size_t> expected = {
      {"ar_SA.js", 113} /* 8 hidden */, {"be_BY.js", 19},  {"bg_BG.js", 477} /* 7 */, {"cs_CZ.js", 15},
      {"da_DK.js", 15},  {"de_DE.js", 15},  {"en_US.js", 0},   {"es_ES.js", 15},
      {"fa_IR.js", 131} /* 1 */, {"fi_FI.js", 16},  {"fr_FR.js", 15},  {"hr_HR.js", 19},
      {"hu_HU.js", 19},  {"id_ID.js", 16},  {"it_IT.js", 15},  {"ja_JP.js", 15},
      {"ko_KR.js", 15},  {"nb_NO.js", 95} /* 1 */, {"nl_NL.js", 15},  {"pl_PL.js", 16},
      {"pt_BR.js", 15},  {"pt_PT.js", 15},  {"ro_RO.js", 19},  {"ru_RU.js", 15},
      {"si_LK.js", 95} /* 2 */, {"sk_SK.js", 15},  {"sl_SI.js", 15},  {"sr_RS.js", 19},
      {"sv_SE.js", 20} /* 1 */, {"th_TH.js", 357} /* 21 */, {"tr_TR.js", 15},  {"uk_UA.js", 15},
      {"vi_VN.js", 19},  {"zh_CN.js", 15},  {"zh_HK.js", 106} /* 9 */, {"zh_TW.js", 15},
  };
  std::map<std::string, std::size_t> counts;
  for (const auto& file : table->files) {
    // An unreadable column would be counted as 0 gaps, so the reason is reported here before the
    // counts are compared.
    EXPECT_EQ(file.read, FileRead::kObject) << file.name << ": " << file.reason;
    counts[file.name] = file.missing.size();
  }
  EXPECT_EQ(counts, expected);

  // Gaps that the substring test hid: a day inside its short form, a key inside a longer key.
  const auto lacks = [&](const std::string& name, const std::vector<std::string>& keys) {
    // Checks that the given keys are among the gaps, not that they are all of them; the totals are
    // covered by the counts above.
    const auto missing = MissingKeys(*table, name);
    for (const auto& key : keys) {
      EXPECT_NE(std::find(missing.begin(), missing.end(), key), missing.end()) << name << " holds " << key;
    }
  };
  lacks("ar_SA.js", {"client_name", "friday", "monday", "saturday", "sunday", "thursday", "tuesday", "wednesday"});
  lacks("th_TH.js", {"allowed", "check", "client_id", "date", "filter", "ip", "name", "upstream"});
  lacks("zh_HK.js", {"client_name", "monday", "upstream", "wednesday"});
}

}  // namespace
