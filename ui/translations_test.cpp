#include "ui/translations.hpp"

#include <map>

#include <gtest/gtest.h>

#include "functions/test_support.hpp"
#include "ui/test_folder.hpp"

namespace {

using testsupport::WriteBytes;

constexpr const char* kAdded = "Your translations have been added to all the files.";
const std::string& kEmpty = testsupport::kEmptyLanguageFile;

// The file with `lines` as its members. A line without indentation is one Keldrane wrote into
// an empty object, which has no style of its own to follow: it is indented by two spaces with
// a space after the colon.
std::string With(const std::string& lines) {
  std::string body;
  std::size_t at = 0;
  while (at <= lines.size()) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    std::string line = lines.substr(at, end - at);
    if (!line.starts_with(" ")) {
      line.insert(line.find(":'") + 1, " ");
      line.insert(0, "  ");
    }
    body += (body.empty() ? "" : "\n") + line;
    at = end + 1;
  }
  return "export default {\n" + body + "\n}\n";
}

using HandlerTest = testsupport::LanguageFolderTest;

struct RowCase {
  const char* name;
  std::string cells;
  std::map<std::string, std::string> after;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class AddTranslationHandlerRowTest : public HandlerTest, public testing::WithParamInterface<RowCase> {};

TEST_P(AddTranslationHandlerRowTest, PairsCellsWithLanguagesInOrder) {
  Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
  Files({"en_US.js", "de_DE.js", "fr_FR.js"});
  EXPECT_EQ(ui::AddTranslationHandler(GetParam().cells, lang_.path(), "greeting").message, kAdded);
  EXPECT_EQ(Contents(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AddTranslationHandlerRowTest,
    testing::Values(
        RowCase{"two_cells", "Hello\tHallo",
                {{"en_US.js", With("greeting:'Hello',")}, {"de_DE.js", With("greeting:'Hallo',")}, {"fr_FR.js", kEmpty}}},
        RowCase{"empty_middle_cell", "Hello\t\tBonjour",
                {{"en_US.js", With("greeting:'Hello',")},
                 {"de_DE.js", With("greeting:'',")},
                 {"fr_FR.js", With("greeting:'Bonjour',")}}},
        RowCase{"extra_cell_ignored", "a\tb\tc\td",
                {{"en_US.js", With("greeting:'a',")}, {"de_DE.js", With("greeting:'b',")}, {"fr_FR.js", With("greeting:'c',")}}},
        RowCase{"empty_text_one_empty_cell", "",
                {{"en_US.js", With("greeting:'',")}, {"de_DE.js", kEmpty}, {"fr_FR.js", kEmpty}}},
        RowCase{"trailing_tab_adds_empty_cell", "Hello\t",
                {{"en_US.js", With("greeting:'Hello',")}, {"de_DE.js", With("greeting:'',")}, {"fr_FR.js", kEmpty}}},
        RowCase{"line_breaks_stay_in_cell", "a\nb\tc\r",
                {{"en_US.js", With("greeting:'a\\nb',")}, {"de_DE.js", With("greeting:'c\\r',")}, {"fr_FR.js", kEmpty}}},
        RowCase{"apostrophes", "Don't\tL'heure",
                {{"en_US.js", With("greeting:'Don\\'t',")}, {"de_DE.js", With("greeting:'L\\'heure',")}, {"fr_FR.js", kEmpty}}}),
    [](const auto& info) { return std::string(info.param.name); });

using AddTranslationHandlerTest = HandlerTest;

TEST_F(AddTranslationHandlerTest, AMissingFileStopsTheWriteOfEveryFile) {
  Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
  Files({"en_US.js", "fr_FR.js"});
  const auto before = Contents();
  const std::string reason = "open " + lang_.path() + "/de_DE.js: no such file or directory";
  EXPECT_EQ(ui::CheckTranslation("a\tb\tc", lang_.path(), "k"), "Error adding translation to de_DE: " + reason);
  const auto answer = ui::AddTranslationHandler("a\tb\tc", lang_.path(), "k");
  EXPECT_EQ(answer.message, "Error adding translation to de_DE: " + reason);
  EXPECT_FALSE(answer.changes);
  EXPECT_EQ(Contents(), before);
}

TEST_F(AddTranslationHandlerTest, AnswersWhatItChanged) {
  Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
  Files({"en_US.js", "de_DE.js", "fr_FR.js"});
  EXPECT_EQ(ui::CheckTranslation("a\tb", lang_.path(), "k"), std::nullopt);
  const auto answer = ui::AddTranslationHandler("a\tb", lang_.path(), "k");
  EXPECT_EQ(answer.message, kAdded);
  ASSERT_TRUE(answer.changes);
  ASSERT_EQ(answer.changes->size(), 2u);
  EXPECT_EQ((*answer.changes)[0].path, lang_.path() + "/en_US.js");
  EXPECT_EQ((*answer.changes)[0].before, kEmpty);
  EXPECT_EQ((*answer.changes)[0].after, With("k:'a',"));
  EXPECT_EQ((*answer.changes)[1].path, lang_.path() + "/de_DE.js");
}

// Each refusal names the first language that cannot take the key, says why, and leaves every
// file as it was.
TEST_F(AddTranslationHandlerTest, RefusalsSayWhyAndWriteNothing) {
  struct Case {
    const char* name;
    std::string config;
    std::string folder_suffix;
    std::string key;
    std::string message;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"empty key", R"({"languages": ["en_US", "de_DE"]})", "", "", "Error adding translation to en_US: the key is empty"},
      {"__proto__", R"({"languages": ["en_US", "de_DE"]})", "", "__proto__",
       "Error adding translation to en_US: the key __proto__ cannot be written: it would set the object's prototype, not add "
       "a member"},
      {"NUL in key", R"({"languages": ["en_US"]})", "", "a" + nul, "Error adding translation to en_US: the key holds a NUL character"},
      {"key held by the second file", R"({"languages": ["en_US", "de_DE"]})", "", "title",
       "Error adding translation to de_DE: the file already holds the key title"},
      {"NUL in language code", R"({"languages": ["en_US", "en_US.js\u0000"]})", "", "k",
       "Error adding translation to en_US.js" + nul + ": the language code holds a NUL character"},
      {"NUL in folder", R"({"languages": ["en_US"]})", nul, "k",
       "Error adding translation to en_US: the folder path holds a NUL character"},
      {"one file named twice", R"({"languages": ["en_US", "de_DE", "en_US"]})", "", "k",
       "Error adding translation to en_US: " + lang_.path() + "/en_US.js is the same file as " + lang_.path() + "/en_US.js"},
  };
  Files({"en_US.js"});
  WriteBytes(lang_ / "de_DE.js", With("  title:'Titel',"));
  const auto before = Contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.config);
    EXPECT_EQ(ui::CheckTranslation("a\tb\tc", lang_.path() + c.folder_suffix, c.key), c.message);
    const auto answer = ui::AddTranslationHandler("a\tb\tc", lang_.path() + c.folder_suffix, c.key);
    EXPECT_EQ(answer.message, c.message);
    EXPECT_FALSE(answer.changes);
    EXPECT_EQ(Contents(), before);
  }
}

// A typed key with a dot names a nested key where the source has a section among its members,
// whatever form the source takes; of a key written twice the last member counts.
TEST_F(AddTranslationHandlerTest, ADottedKeyNestsWhereTheSourceHasASection) {
  struct Case {
    const char* what;
    std::string source;
    bool nests;
  };
  const Case cases[] = {
      {"flat", "export default {\n  a: 'A',\n}\n", false},
      {"a section", "export default {\n  a: 'A',\n  s: {\n    b: 'B',\n  },\n}\n", true},
      {"an empty section", "export default {\n  s: {},\n}\n", true},
      {"a section written over by a text", "export default {\n  s: { b: 'B' },\n  s: 'S',\n}\n", false},
      {"a text written over by a section", "export default {\n  s: 'S',\n  s: { b: 'B' },\n}\n", true},
      {"a section only deeper down the file's constants", "const s = { b: 'B' };\nexport default {\n  s: 'S',\n}\n", false},
      {"a section beside a number", "export default {\n  n: 1,\n  s: { b: 'B' },\n}\n", true},
      {"a named object with a section", "const m = {\n  s: { b: 'B' },\n};\nexport default m;\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(R"({"languages": ["en_US", "de_DE"]})");
    WriteBytes(lang_ / "en_US.js", c.source);
    WriteBytes(lang_ / "de_DE.js", kEmpty);
    ui::AddTranslationHandler("A\tB", lang_.path(), "x.y");
    const std::string german = testsupport::ReadBytes(lang_ / "de_DE.js");
    EXPECT_EQ(german.find("x: {") != std::string::npos, c.nests) << german;
    EXPECT_EQ(german.find("'x.y': 'B'") != std::string::npos, !c.nests) << german;
  }
}

TEST_F(AddTranslationHandlerTest, NumberNamesItsFile) {
  Configure(R"({"languages": [12, 1000000]})");
  Files({"12.js", "1e+06.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a\tb", lang_.path(), "k").message, kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"12.js", With("k:'a',")}, {"1e+06.js", With("k:'b',")}}));
}

TEST_F(AddTranslationHandlerTest, EmptyListWritesNothing) {
  Configure(R"({"languages": []})");
  Files({"en_US.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path(), "k").message, kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", kEmpty}}));
}

TEST_F(AddTranslationHandlerTest, FolderPathUsedAsPassed) {
  Configure(R"({"languages": ["en_US"]})");
  Files({"en_US.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path() + "/", "k").message, kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", With("k:'a',")}}));
}

TEST_F(AddTranslationHandlerTest, EmptyFolderPathLooksBelowRoot) {
  // No file of this name exists below the root folder, and none is ever created.
  Configure(R"({"languages": ["keldrane-test-no-such-language"]})");
  EXPECT_EQ(ui::AddTranslationHandler("a", "", "k").message,
            "Error adding translation to keldrane-test-no-such-language: open /keldrane-test-no-such-language.js: no such file "
            "or directory");
  EXPECT_FALSE(testsupport::Exists("/keldrane-test-no-such-language.js"));
}

TEST_F(AddTranslationHandlerTest, UnreadableConfigurationTouchesNothing) {
  Files({"en_US.js"});
  const std::vector<std::optional<std::string>> configs = {
      std::nullopt, "not json", R"({"langs": ["en_US"]})", R"({"languages": "en_US"})"};
  for (const auto& config : configs) {
    if (config) Configure(*config);
    EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path(), "k").message, "Error reading config file");
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", kEmpty}}));
  }
}

using AddSingleTranslationHandlerTest = HandlerTest;

TEST_F(AddSingleTranslationHandlerTest, WritesOneFile) {
  Files({"en_US.js", "de_DE.js"});
  EXPECT_EQ(ui::AddSingleTranslationHandler("Hallo", lang_ / "de_DE.js", "greeting").message, kAdded);
  EXPECT_EQ(Contents(),
            (std::map<std::string, std::string>{{"de_DE.js", With("greeting:'Hallo',")}, {"en_US.js", kEmpty}}));
}

TEST_F(AddSingleTranslationHandlerTest, FailureNamesThePathAsPassed) {
  const std::string path = lang_.path() + "//missing.js";
  EXPECT_EQ(ui::AddSingleTranslationHandler("x", path, "k").message,
            "Error adding translation to " + path + ": open " + path + ": no such file or directory");
  EXPECT_TRUE(testsupport::Names(lang_.path()).empty());
}

TEST_F(AddSingleTranslationHandlerTest, RefusalsSayWhyAndWriteNothing) {
  WriteBytes(lang_ / "de_DE.js", With("  title:'Titel',\n  'a b':'x',"));
  WriteBytes(lang_ / "fr_FR.js", "export default {\n  title:'Titre',\n};\n");
  const std::string de = lang_ / "de_DE.js";
  const std::string fr = lang_ / "fr_FR.js";
  struct Case {
    std::string path;
    std::string key;
    std::string reason;
  };
  const Case cases[] = {
      {de, "", "the key is empty"},
      {de, "__proto__", "the key __proto__ cannot be written: it would set the object's prototype, not add a member"},
      {de, std::string("k\0", 2), "the key holds a NUL character"},
      {de + std::string(1, '\0'), "k", "the path holds a NUL character"},
      // The cell was a gap when the table showed it: the key there now came meanwhile.
      {de, "title", "de_DE.js changed on disk since it was shown: it now holds title"},
      {de, "a b", "de_DE.js changed on disk since it was shown: it now holds a b"},
      {fr, "title", "fr_FR.js changed on disk since it was shown: it now holds title"},
      {de, "title.x", "title holds a value, not a section of keys"},
  };
  const auto before = Contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string message = "Error adding translation to " + c.path + ": " + c.reason;
    EXPECT_EQ(ui::CheckSingleTranslation("x", c.path, c.key), message);
    const auto answer = ui::AddSingleTranslationHandler("x", c.path, c.key);
    EXPECT_EQ(answer.message, message);
    EXPECT_FALSE(answer.changes);
    EXPECT_EQ(Contents(), before);
  }
  // The key table shows a gap where the text lacks the key, and there the write goes ahead.
  EXPECT_EQ(ui::CheckSingleTranslation("x", fr, "greeting"), std::nullopt);
  EXPECT_EQ(ui::AddSingleTranslationHandler("x", fr, "greeting").message, kAdded);
}

}  // namespace
