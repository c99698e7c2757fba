#include "types/key_table.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyTableJsonTest, WritesRowsTextsAndFilesCompactly) {
  const types::KeyTable table{
      .rows = {{"greeting", "Hello"}, {"home.title", "Don't \"quote\"\n"}, {"odd\xED\xA0\x80", "x"}},
      .files = {{"de_DE.js", types::FileRead::kObject, "", {0, 2}},
                {"en_US.js", types::FileRead::kObject, "", {}},
                {"notes\xFF.js", types::FileRead::kText, "line 3, column 2: invalid character ';'", {1}}},
  };
  EXPECT_EQ(types::ToJsonText(table),
            R"({"keys":["greeting","home.title","odd\ud800"],"texts":["Hello","Don't \"quote\"\n","x"],)"
            R"("files":[{"name":"de_DE.js","read":"object","missing":[0,2]},)"
            R"({"name":"en_US.js","read":"object","missing":[]},)"
            R"({"name":"notes)" "\xEF\xBF\xBD" R"(.js","read":"text","reason":"line 3, column 2: invalid character ';'","missing":[1]}]})");
}

TEST(KeyTableJsonTest, EmptyTable) {
  EXPECT_EQ(types::ToJsonText(types::KeyTable{}), R"({"keys":[],"texts":[],"files":[]})");
}

TEST(KeyTableJsonTest, FolderGoesFirstWhenKnown) {
  EXPECT_EQ(types::ToJsonText(types::KeyTable{}, "/web/\"quoted\" locales"),
            R"({"folder":"/web/\"quoted\" locales","keys":[],"texts":[],"files":[]})");
}

}  // namespace
