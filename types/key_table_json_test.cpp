/*
 * Compares the whole text ToJsonText gives for small hand-made tables, so member order, commas and
 * the absence of optional members are checked at once; the last test looks for one part only. The
 * tests differ in which optional parts are filled: none, links and notes, a folder, or problems
 * and meant rows. Bad bytes in names and a lone surrogate in a key or a reason show which of the
 * two string writers a member goes through.
 */
#include "types/key_table.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyTableJsonTest, WritesSourceRowsFilesLanguagesAndOthersCompactly) {
  const types::KeyTable table{
      .source = "en_US.js",
      .nested = true,
      .rows = {{"greeting", "Hello"}, {"\"home.title\"", "Don't \"quote\"\n"}, {"home.odd\xED\xA0\x80", "x"}},
      .files = {{"de_DE.js", "de_DE", types::FileRead::kObject, "", {0, 2}},
                {"en_US.js", "en_US", types::FileRead::kObject, "", {}},
                {"fr\xFF.ts", "fr", types::FileRead::kError, "fr\xFF.ts, line 3, column 2: unexpected ';'", {}}},
      .others = {"README.md", "n\xFFtes"},
  };
  EXPECT_EQ(types::ToJsonText(table),
            R"({"source":"en_US.js","nested":true,)"
            R"("keys":["greeting","\"home.title\"","home.odd\ud800"],"texts":["Hello","Don't \"quote\"\n","x"],)"
            R"("files":[{"name":"de_DE.js","code":"de_DE","read":"object","missing":[0,2]},)"
            R"({"name":"en_US.js","code":"en_US","read":"object","missing":[]},)"
            R"({"name":"fr)" "\xEF\xBF\xBD" R"(.ts","code":"fr","read":"error","reason":"fr)" "\xEF\xBF\xBD"
            R"(.ts, line 3, column 2: unexpected ';'"}],)"
            R"("languages":["de_DE.js","en_US.js","fr)" "\xEF\xBF\xBD" R"(.ts"],)"
            R"("others":["README.md","n)" "\xEF\xBF\xBD" R"(tes"]})");
}

// Both are written only when there is something to say, so that other tables read as before.
TEST(KeyTableJsonTest, LinkOfAColumnAndNotesOfEntries) {
  // The link is written before read, for a file in error as well as for one that was read. The
  // second note leaves leftover at its default of false and so comes out as unread.
  types::KeyTable table;
  table.source = "en.json";
  table.files = {{"de.json", "de", types::FileRead::kObject, "", {}, "/shared/\"de\".json"},
                 {"en.json", "en", types::FileRead::kError, "why", {}, "/x/en.json"}};
  table.notes = {{".de.json.keep-0123456789abcdef", "the old bytes of de.json, kept by a write that did not finish", true},
                 {"fr\xFF.json", "a folder"}};
  EXPECT_EQ(types::ToJsonText(table),
            R"({"source":"en.json","nested":false,"keys":[],"texts":[],)"
            R"("files":[{"name":"de.json","code":"de","link":"/shared/\"de\".json","read":"object","missing":[]},)"
            R"({"name":"en.json","code":"en","link":"/x/en.json","read":"error","reason":"why"}],)"
            R"("languages":["de.json","en.json"],"others":[],)"
            R"("notes":[{"name":".de.json.keep-0123456789abcdef",)"
            R"("reason":"the old bytes of de.json, kept by a write that did not finish","kind":"leftover"},)"
            R"({"name":"fr)" "\xEF\xBF\xBD" R"(.json","reason":"a folder","kind":"unread"}]})");
}

// The source, nested and the five arrays are written even when empty; folder and notes are not.
TEST(KeyTableJsonTest, EmptyTable) {
  EXPECT_EQ(types::ToJsonText(types::KeyTable{}),
            R"({"source":"","nested":false,"keys":[],"texts":[],"files":[],"languages":[],"others":[]})");
}

TEST(KeyTableJsonTest, FolderGoesFirstWhenKnown) {
  types::KeyTable table;
  table.source = "en.json";
  // Quotes in the path have to be escaped like those in the other strings.
  EXPECT_EQ(types::ToJsonText(table, "/web/\"quoted\" locales"),
            R"({"folder":"/web/\"quoted\" locales","source":"en.json","nested":false,)"
            R"("keys":[],"texts":[],"files":[],"languages":[],"others":[]})");
}

}  // namespace

// A file's problems and meant rows follow its missing rows, each only when there is one; a kind
// and reason that several problems share is written once, each problem naming it by its index.
TEST(KeyTableJsonTest, ProblemsAndMeantRowsOfAFile) {
  types::KeyTable table;
  table.source = "en.json";
  table.rows = {{"a", "{n} files"}, {"b", "OK then"}, {"c", "Close"}, {"d", "{n} left"}};
  types::FileColumn de{"de.json", "de", types::FileRead::kObject, "", {}};
  // The distinct pairs are numbered as they first appear: lacks {n} is 0, the space 1, identical
  // 2. Row 3 then reuses 0 and 2, and its last problem gets 3, since the same kind with another
  // reason is a new pair; found becomes 0,1,2,0,2,3.
  de.problems = {{0, "placeholder", "lacks {n}, which en has"},
                 {0, "spaces", "ends with a \"space\""},
                 {2, "identical", "reads the same as en"},
                 {3, "placeholder", "lacks {n}, which en has"},
                 {3, "identical", "reads the same as en"},
                 {3, "placeholder", "lacks {m}, which en has"}};
  de.meant = {1};
  table.files = {std::move(de), {"fr.json", "fr", types::FileRead::kObject, "", {1}}};
  // Numbering starts again for each file: the reason that had index 2 in de.json has index 0 here.
  table.files[1].problems = {{0, "identical", "reads the same as en"}};
  EXPECT_EQ(types::ToJsonText(table),
            R"({"source":"en.json","nested":false,"keys":["a","b","c","d"],)"
            R"("texts":["{n} files","OK then","Close","{n} left"],)"
            R"("files":[{"name":"de.json","code":"de","read":"object","missing":[],)"
            R"("problems":{"rows":[0,0,2,3,3,3],"found":[0,1,2,0,2,3],)"
            R"("distinct":[{"kind":"placeholder","reason":"lacks {n}, which en has"},)"
            R"({"kind":"spaces","reason":"ends with a \"space\""},{"kind":"identical","reason":"reads the same as en"},)"
            R"({"kind":"placeholder","reason":"lacks {m}, which en has"}]},"meant":[1]},)"
            R"({"name":"fr.json","code":"fr","read":"object","missing":[1],)"
            R"("problems":{"rows":[0],"found":[0],"distinct":[{"kind":"identical","reason":"reads the same as en"}]}}],)"
            R"("languages":["de.json","fr.json"],"others":[]})");
}

// A reason holding text the reader decoded keeps a lone surrogate as its escape, like the texts.
TEST(KeyTableJsonTest, ReasonsKeepTheTextsEscapes) {
  types::KeyTable table;
  table.rows = {{"a", "x"}};
  types::FileColumn de{"de.json", "de", types::FileRead::kObject, "", {}};
  de.problems = {{0, "tag", "lacks <b\xED\xA0\x80>"}};
  table.files = {std::move(de)};
  // The search covers just the distinct array, closing bracket included, so a second entry would
  // fail it too.
  EXPECT_NE(types::ToJsonText(table).find(R"("distinct":[{"kind":"tag","reason":"lacks <b\ud800>"}])"), std::string::npos);
}
