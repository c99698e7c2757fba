#include "functions/key_table_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "functions/key_table.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

const types::FileColumn& Column(const types::KeyTable& table, std::string_view name) {
  for (const auto& file : table.files) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("no column " + std::string(name));
}

// Each problem as "key kind".
std::vector<std::string> Problems(const types::KeyTable& table, std::string_view name) {
  std::vector<std::string> found;
  for (const types::Problem& problem : Column(table, name).problems) {
    EXPECT_FALSE(problem.reason.empty()) << problem.kind;
    found.push_back(table.rows.at(problem.row).key + " " + problem.kind);
  }
  return found;
}

types::KeyTable Load(const TempDir& dir) {
  auto table = functions::ReadKeyTable(dir.path());
  if (!table) throw std::runtime_error(table.error().text);
  return std::move(*table);
}

// de_DE.js lists its members in another order than the source; the problems still come by row.
// Values that are no texts (a number, a template with a part to fill) are not checked, nor is a
// gap, nor the source itself.
TEST(KeyTableChecksTest, EachFileHasTheProblemsOfItsTextsByRow) {
  TempDir dir;
  WriteBytes(dir / "en_US.js",
             "export default {\ngreeting:'Hello {name}',\ncount:5,\nlabel:`Hi ${x}`,\nsave:'Save',\n"
             "brand:'Keldrane Cloud Sync',\ngone:'Gone',\n}\n");
  WriteBytes(dir / "de_DE.js",
             "export default {\nbrand:'Keldrane Cloud Sync',\nsave:'',\ncount:6,\nlabel:`Hallo ${y}`,\n"
             "greeting:'Hallo {nome}',\n}\n");
  WriteBytes(dir / "fr_FR.js", "export default {\ngreeting:'Bonjour {name}',\nsave:'Enregistrer',\n}\n");
  const auto table = Load(dir);
  EXPECT_EQ(Problems(table, "de_DE.js"),
            (std::vector<std::string>{"greeting placeholder", "save empty", "brand identical"}));
  EXPECT_TRUE(Column(table, "de_DE.js").meant.empty());
  EXPECT_TRUE(Problems(table, "fr_FR.js").empty());
  EXPECT_TRUE(Problems(table, "en_US.js").empty());
}

// A mark the team made quiets the text it names in the language it names, and the marks file is
// neither a column nor among the other entries; one that cannot be read is a note, and the
// table loads without marks.
TEST(KeyTableChecksTest, MarksQuietATextMeantToReadAsTheSource) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default {\nbrand:'Keldrane Cloud Sync',\ntitle:'Welcome home',\n}\n");
  WriteBytes(dir / "de_DE.js", "export default {\nbrand:'Keldrane Cloud Sync',\ntitle:'Welcome home',\n}\n");
  WriteBytes(dir / "nl_NL.js", "export default {\nbrand:'Keldrane Cloud Sync',\ntitle:'Welkom thuis',\n}\n");
  WriteBytes(dir / "keldrane.json", R"({"meantIdentical":{"de_DE":["brand"],"nl_NL":["title"]}})");
  auto table = Load(dir);
  EXPECT_EQ(Problems(table, "de_DE.js"), (std::vector<std::string>{"title identical"}));
  EXPECT_EQ(Column(table, "de_DE.js").meant, (std::vector<std::size_t>{0}));
  EXPECT_EQ(Problems(table, "nl_NL.js"), (std::vector<std::string>{"brand identical"}))
      << "a mark of another key is no mark of this one";
  EXPECT_TRUE(Column(table, "nl_NL.js").meant.empty());
  EXPECT_TRUE(table.others.empty());
  EXPECT_TRUE(table.notes.empty());

  WriteBytes(dir / "keldrane.json", "{\"meantIdentical\": [");
  table = Load(dir);
  ASSERT_EQ(table.notes.size(), 1u);
  EXPECT_EQ(table.notes[0].name, "keldrane.json");
  EXPECT_NE(table.notes[0].reason.find("keldrane.json: "), std::string::npos) << table.notes[0].reason;
  EXPECT_EQ(Problems(table, "de_DE.js"), (std::vector<std::string>{"brand identical", "title identical"}));
}

// With a folder per language, a namespace's problems fall on its own rows, and a language
// lacking a namespace file has no problems there.
TEST(KeyTableChecksTest, NamespacesHaveTheirProblemsOnTheirOwnRows) {
  TempDir dir;
  for (const char* folder : {"en", "de"}) std::filesystem::create_directory(dir / folder);
  WriteBytes(dir / "en/common.json", R"({"save": "Save", "hi": "Hi {{name}}"})");
  WriteBytes(dir / "en/home.json", R"({"title": "<b>Home</b> page"})");
  WriteBytes(dir / "de/common.json", R"({"save": "Speichern", "hi": "Hallo"})");
  WriteBytes(dir / "de/home.json", R"({"title": "<b>Startseite"})");
  WriteBytes(dir / "keldrane.json", R"({"meantIdentical":{"de":["common: save"]}})");
  const auto table = Load(dir);
  EXPECT_EQ(Problems(table, "de"), (std::vector<std::string>{"common: hi placeholder", "home: title tag"}));
}

}  // namespace

// Plain source texts and ones with placeholders are kept apart, in parts of a few thousand rows:
// each translation must still be held against its own row's source, across the parts.
TEST(KeyTableChecksTest, EveryRowIsHeldAgainstItsOwnSourceAcrossParts) {
  constexpr int kRows = 9000;
  std::string source = "export default {\n";
  std::string translation = "export default {\n";
  std::vector<std::string> expected;
  for (int row = 0; row < kRows; ++row) {
    const std::string key = "k" + std::to_string(row);
    // Every third source has a placeholder of its own row; the rest are plain, each its own text.
    const bool placeholder = row % 3 == 0;
    const std::string text = placeholder ? "Row {v" + std::to_string(row) + "}" : "Row number " + std::to_string(row);
    source += key + ":'" + text + "',\n";
    if (row % 1000 == 7) {
      // A plain source's text with the next row's placeholder kept: the wrong source would pass it.
      translation += key + ":'Zeile {v" + std::to_string(row + 1) + "}',\n";
      expected.push_back(key + " placeholder");
    } else if (row % 1000 == 9) {
      translation += key + ":'" + text + "',\n";
      expected.push_back(key + " identical");
    } else {
      translation += key + ":'Zeile " + (placeholder ? "{v" + std::to_string(row) + "}" : std::to_string(row)) + "',\n";
    }
  }
  TempDir dir;
  WriteBytes(dir / "en_US.js", source + "}\n");
  WriteBytes(dir / "de_DE.js", translation + "}\n");
  const auto table = Load(dir);
  EXPECT_EQ(Problems(table, "de_DE.js"), expected);
}
