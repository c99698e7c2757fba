#include "ui/translations.hpp"

#include <sys/stat.h>

#include <map>

#include <gtest/gtest.h>

#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr const char* kAdded = "Your translations have been added to all the files.";
const std::string kEmpty = "export default {\n}\n";

std::string With(const std::string& line) { return "export default {\n" + line + "\n}\n"; }

// A home folder with a configuration and a language folder with the given files.
class HandlerTest : public testing::Test {
 protected:
  void Configure(const std::string& json) {
    ::mkdir((home_ / "Add-translations-config").c_str(), 0755);
    WriteBytes(home_ / "Add-translations-config/user_config.json", json);
  }
  void Files(const std::vector<std::string>& names) {
    for (const auto& name : names) WriteBytes(lang_ / name, kEmpty);
  }
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> out;
    for (const auto& name : testsupport::Names(lang_.path())) out[name] = ReadBytes(lang_ / name);
    return out;
  }

  TempDir home_;
  TempDir lang_;
  ScopedEnv home_env_{"HOME", home_.path()};
};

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
  EXPECT_EQ(ui::AddTranslationHandler(GetParam().cells, lang_.path(), "greeting"), kAdded);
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

TEST_F(AddTranslationHandlerTest, StopsAtFirstMissingFile) {
  Configure(R"({"languages": ["en_US", "de_DE", "fr_FR"]})");
  Files({"en_US.js", "fr_FR.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a\tb\tc", lang_.path(), "k"), "Error adding translation to de_DE");
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", With("k:'a',")}, {"fr_FR.js", kEmpty}}));
}

TEST_F(AddTranslationHandlerTest, NumberNamesItsFile) {
  Configure(R"({"languages": [12, 1000000]})");
  Files({"12.js", "1e+06.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a\tb", lang_.path(), "k"), kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"12.js", With("k:'a',")}, {"1e+06.js", With("k:'b',")}}));
}

TEST_F(AddTranslationHandlerTest, EmptyListWritesNothing) {
  Configure(R"({"languages": []})");
  Files({"en_US.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path(), "k"), kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", kEmpty}}));
}

TEST_F(AddTranslationHandlerTest, FolderPathUsedAsPassed) {
  Configure(R"({"languages": ["en_US"]})");
  Files({"en_US.js"});
  EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path() + "/", "k"), kAdded);
  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", With("k:'a',")}}));
}

TEST_F(AddTranslationHandlerTest, EmptyFolderPathLooksBelowRoot) {
  // No file of this name exists below the root folder, and none is ever created.
  Configure(R"({"languages": ["keldrane-test-no-such-language"]})");
  EXPECT_EQ(ui::AddTranslationHandler("a", "", "k"), "Error adding translation to keldrane-test-no-such-language");
  EXPECT_FALSE(testsupport::Exists("/keldrane-test-no-such-language.js"));
}

TEST_F(AddTranslationHandlerTest, UnreadableConfigurationTouchesNothing) {
  Files({"en_US.js"});
  const std::vector<std::optional<std::string>> configs = {
      std::nullopt, "not json", R"({"langs": ["en_US"]})", R"({"languages": "en_US"})"};
  for (const auto& config : configs) {
    if (config) Configure(*config);
    EXPECT_EQ(ui::AddTranslationHandler("a", lang_.path(), "k"), "Error reading config file");
    EXPECT_EQ(Contents(), (std::map<std::string, std::string>{{"en_US.js", kEmpty}}));
  }
}

using AddSingleTranslationHandlerTest = HandlerTest;

TEST_F(AddSingleTranslationHandlerTest, WritesOneFile) {
  Files({"en_US.js", "de_DE.js"});
  EXPECT_EQ(ui::AddSingleTranslationHandler("Hallo", lang_ / "de_DE.js", "greeting"), kAdded);
  EXPECT_EQ(Contents(),
            (std::map<std::string, std::string>{{"de_DE.js", With("greeting:'Hallo',")}, {"en_US.js", kEmpty}}));
}

TEST_F(AddSingleTranslationHandlerTest, FailureNamesThePathAsPassed) {
  const std::string path = lang_.path() + "//missing.js";
  EXPECT_EQ(ui::AddSingleTranslationHandler("x", path, "k"), "Error adding translation to " + path);
  EXPECT_TRUE(testsupport::Names(lang_.path()).empty());
}

}  // namespace
