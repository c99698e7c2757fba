#include "functions/key_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;
using types::FileRead;

// The keys of the rows that `name`'s column lacks.
std::vector<std::string> MissingKeys(const types::KeyTable& table, const std::string& name) {
  for (const auto& file : table.files) {
    if (file.name != name) continue;
    std::vector<std::string> keys;
    for (const std::size_t row : file.missing) keys.push_back(table.rows.at(row).key);
    return keys;
  }
  throw std::runtime_error("no column " + name);
}

const types::FileColumn& Column(const types::KeyTable& table, const std::string& name) {
  for (const auto& file : table.files) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("no column " + name);
}

struct PresenceCase {
  const char* name;
  std::string english;  // en_US.js
  std::string other;    // xx_XX.js
  std::vector<std::string> missing;
};

void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class KeyPresenceTest : public testing::TestWithParam<PresenceCase> {};

// A key is held when it is a member of the file's object, however it is written there.
TEST_P(KeyPresenceTest, MembersOfTheObjectAreHeld) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "en_US.js", c.english);
  WriteBytes(dir / "xx_XX.js", c.other);
  const auto table = functions::ReadKeyTable(dir.path());
  ASSERT_TRUE(table) << table.error().text;
  const auto& column = Column(*table, "xx_XX.js");
  EXPECT_EQ(column.read, FileRead::kObject) << column.reason;
  EXPECT_EQ(column.reason, "");
  EXPECT_EQ(MissingKeys(*table, "xx_XX.js"), c.missing);
  EXPECT_TRUE(Column(*table, "en_US.js").missing.empty());
}

INSTANTIATE_TEST_SUITE_P(
    FalseTicksOfTheSubstringTest, KeyPresenceTest,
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
        PresenceCase{"KeyInsideANestedObject", "export default {\ngreeting:'Hello',\ntitle:'Title',\n}\n",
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
        PresenceCase{"UnicodeEscapeInIdentifierKey", "export default {\nab:'AB',\nlast:'Last',\n}\n",
                     "export default {\na\\u0062:'AB',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"LineContinuationInKey", "export default {\nab:'AB',\nlast:'Last',\n}\n",
                     "export default {\n'a\\\nb':'AB',\nlast:'Dernier',\n}\n", {}},
        PresenceCase{"DoubleQuotedKeyTrailingCommaAndComments",
                     "export default {\nab:'AB',\n\"last\":'Last'\n}\n",
                     "export default { // added by hand\n\"last\": \"Dernier\", /* c */ ab: 'AB',\n}\n", {}},
        PresenceCase{"EscapedNonAsciiKey", "export default {\n'caf\xC3\xA9':'Cafe',\nlast:'Last',\n}\n",
                     "export default {\n'caf\\u00e9':'Caf\xC3\xA9',\nlast:'Dernier',\n}\n", {}}));

struct FallbackCase {
  const char* name;
  std::string other;
  std::string reason;
  std::vector<std::string> missing;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class FallbackTest : public testing::TestWithParam<FallbackCase> {};

// A file whose text is not one object still gets a column, told by the plain substring test,
// with the reason it was not read as an object.
TEST_P(FallbackTest, TextThatIsNotOneObjectFallsBackToSubstrings) {
  const auto& c = GetParam();
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\ngreeting:'Hello',\ntitle:'Title',\nsubtitle:'Subtitle',\n}\n");
  WriteBytes(dir / "xx_XX.js", c.other);
  const auto table = functions::ReadKeyTable(dir.path());
  ASSERT_TRUE(table) << table.error().text;
  const auto& column = Column(*table, "xx_XX.js");
  EXPECT_EQ(column.read, FileRead::kText);
  EXPECT_EQ(column.reason, c.reason);
  EXPECT_EQ(MissingKeys(*table, "xx_XX.js"), c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Fallback, FallbackTest,
    testing::Values(
        // The substring test finds `title` inside `subtitle` and `greeting` in a comment.
        FallbackCase{"SemicolonAfterTheBrace",
                     "export default {\n  subtitle:'Untertitel',\n  // greeting\n};\n",
                     "line 4, column 2: invalid character ';'", {}},
        FallbackCase{"ModuleExports", "module.exports = {\n  greeting:'Hallo',\n}\n",
                     "line 1, column 1: invalid character 'm'", {"title", "subtitle"}},
        FallbackCase{"UnclosedObject", "export default {\n  greeting:'Hallo',\n",
                     "line 3, column 1: invalid end of input", {"title", "subtitle"}},
        FallbackCase{"MissingComma", "export default {\n  greeting:'Hallo'\n  title:'Titel'\n}\n",
                     "line 3, column 3: invalid character 't'", {"subtitle"}},
        FallbackCase{"TopLevelArray", "export default [\n  'greeting',\n]\n",
                     "line 1, column 2: the value is an array, not an object", {"title", "subtitle"}},
        FallbackCase{"TopLevelStringAfterComments", "export default\n// the texts\n/* follow */ 'title'\n",
                     "line 3, column 14: the value is a string, not an object", {"greeting", "subtitle"}},
        FallbackCase{"TopLevelNull", "export default null", "line 1, column 2: the value is null, not an object",
                     {"greeting", "title", "subtitle"}},
        FallbackCase{"EmptyFile", "", "line 1, column 1: invalid end of input", {"greeting", "title", "subtitle"}}));

TEST(KeyTableTest, RowsFollowTheEnglishObjectsMemberOrderWithItsTexts) {
  TempDir dir;
  WriteBytes(dir / "en_US.js",
             "export default {\nb:'Bee',\n'2':'two',\nnested:{x:1,y:[true,null]},\n\"1\":'one',\nb:'Bee again',\ncount:3,\n}\n");
  const auto table = functions::ReadKeyTable(dir.path());
  ASSERT_TRUE(table) << table.error().text;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& row : table->rows) rows.emplace_back(row.key, row.text);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1", "one"}, {"2", "two"}, {"b", "Bee again"}, {"nested", R"({"x":1,"y":[true,null]})"}, {"count", "3"}};
  EXPECT_EQ(rows, expected);
}

TEST(KeyTableTest, EveryEntryGetsItsColumnInByteOrder) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\na:'A',\nb:'B',\nc:'C',\n}\n");
  // Enough files that several threads share them; each file lacks a different key.
  std::map<std::string, std::vector<std::string>> expected;
  const char* keys[] = {"a", "b", "c"};
  for (int i = 0; i < 30; ++i) {
    const std::string name = "l" + std::to_string(i) + "_XX.js";
    std::string text = "export default {\n";
    for (int k = 0; k < 3; ++k) {
      if (k != i % 3) text += std::string(keys[k]) + ":'x',\n";
    }
    WriteBytes(dir / name, text + "}\n");
    expected[name] = {keys[i % 3]};
  }
  WriteBytes(dir / ".DS_Store", std::string("\x00\x01\xFF binary a b c", 16));
  const auto table = functions::ReadKeyTable(dir.path());
  ASSERT_TRUE(table) << table.error().text;

  std::vector<std::string> names;
  for (const auto& file : table->files) names.push_back(file.name);
  EXPECT_EQ(names, testsupport::Names(dir.path()));
  for (const auto& [name, missing] : expected) EXPECT_EQ(MissingKeys(*table, name), missing) << name;
  EXPECT_EQ(Column(*table, ".DS_Store").read, FileRead::kText);
  EXPECT_EQ(MissingKeys(*table, ".DS_Store"), std::vector<std::string>{});
}

TEST(KeyTableTest, SubstringTestSeesStrayBytesAsReplacementCharacters) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\n'caf\xEF\xBF\xBD':'Cafe',\n'caf\xC3\xA9':'Cafe',\n}\n");
  WriteBytes(dir / "xx_XX.js", "module.exports = {'caf\xE9':'x'}");  // Latin-1 é: a stray byte
  const auto table = functions::ReadKeyTable(dir.path());
  ASSERT_TRUE(table) << table.error().text;
  EXPECT_EQ(MissingKeys(*table, "xx_XX.js"), std::vector<std::string>{"caf\xC3\xA9"});
}

struct FailureCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class EnglishFileTest : public testing::TestWithParam<FailureCase> {};

// The English file gives the rows: without its object there is no table, and the failure is
// logged like every failed load.
TEST_P(EnglishFileTest, FailsTheLoadWithItsReason) {
  const auto& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) WriteBytes(dir / name, text);
  testing::internal::CaptureStderr();
  const auto table = functions::ReadKeyTable(dir.path());
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error().text, c.error);
  EXPECT_TRUE(logged.ends_with(" " + c.error + "\n")) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    EnglishFile, EnglishFileTest,
    testing::Values(
        FailureCase{"Absent", {{"de_DE.js", "export default {a:'A'}"}}, "the folder holds no en_US.js"},
        FailureCase{"EmptyFolder", {}, "the folder holds no en_US.js"},
        FailureCase{"OtherCase", {{"EN_us.js", "export default {a:'A'}"}}, "the folder holds no en_US.js"},
        FailureCase{"SemicolonAfterTheBrace",
                    {{"en_US.js", "export default {\n  a:'A',\n};\n"}, {"de_DE.js", "export default {a:'A'}"}},
                    "en_US.js could not be read: line 3, column 2: invalid character ';'"},
        FailureCase{"Truncated", {{"en_US.js", "export default {\n  a:'A"}},
                    "en_US.js could not be read: line 2, column 7: invalid end of input"},
        FailureCase{"AnArray", {{"en_US.js", "export default ['a']"}},
                    "en_US.js could not be read: line 1, column 2: the value is an array, not an object"}));

TEST(KeyTableTest, ABadFolderFailsWithTheFolderLoadersTextLoggedOnce) {
  TempDir dir;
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
  const std::string corpus =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared/corpus/real-drift").string();
  if (!testsupport::Exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  TempDir dir;
  std::filesystem::copy(corpus, dir / "lang");
  const auto table = functions::ReadKeyTable(dir / "lang");
  ASSERT_TRUE(table) << table.error().text;
  EXPECT_EQ(table->rows.size(), 760u);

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
    EXPECT_EQ(file.read, FileRead::kObject) << file.name << ": " << file.reason;
    counts[file.name] = file.missing.size();
  }
  EXPECT_EQ(counts, expected);

  // Gaps that the substring test hid: a day inside its short form, a key inside a longer key.
  const auto lacks = [&](const std::string& name, const std::vector<std::string>& keys) {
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
