#include "functions/key_table_cache.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "functions/key_table.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr long long kSecond = 1'000'000'000;

// A clock far enough ahead that every file just written counts as settled, so that the cache
// keeps and gives out columns in a test that cannot wait.
long long ClockAhead() { return functions::WallClockNs() + 60 * kSecond; }

std::string TableText(const std::string& folder, functions::KeyTableCache* cache) {
  auto table = functions::ReadKeyTable(folder, {}, cache);
  if (!table) return "failed: " + table.error().text;
  return types::ToJsonText(*table, folder);
}

struct Change {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

class KeyTableCacheChange : public testing::TestWithParam<Change> {};

// Whatever changed between two loads, the load through the cache shows what a load without one
// shows: a changed file is read again, and a change to what every column depends on (the
// source, the marks) lets no kept column through.
TEST_P(KeyTableCacheChange, LoadAgainShowsWhatAFreshLoadShows) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default { a: 'Save all', b: 'B {{n}}', c: 'C' };\n");
  WriteBytes(dir / "de_DE.js", "export default { a: 'Save all', b: 'Bee' };\n");
  WriteBytes(dir / "fr_FR.js", "export default { a: 'Ah', b: 'Bé {{n}}', c: 'Cé' };\n");
  WriteBytes(dir / "it_IT.js", "export default { a: 'Ah', ;\n");
  functions::KeyTableCache cache(ClockAhead);
  const std::string first = TableText(dir.path(), &cache);
  ASSERT_EQ(first, TableText(dir.path(), nullptr));
  ASSERT_EQ(TableText(dir.path(), &cache), first);  // nothing changed: the kept columns

  GetParam().make(dir.path());
  EXPECT_EQ(TableText(dir.path(), &cache), TableText(dir.path(), nullptr));
  EXPECT_EQ(TableText(dir.path(), &cache), TableText(dir.path(), nullptr));  // and kept again
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeyTableCacheChange,
    testing::Values(
        Change{"a translation added", [](const auto& d) { WriteBytes(d / "de_DE.js", "export default { a: 'Save all', b: 'Bee', c: 'Zeh' };\n"); }},
        Change{"a broken file mended", [](const auto& d) { WriteBytes(d / "it_IT.js", "export default { a: 'Ah' };\n"); }},
        Change{"a file replaced by a link to another", [](const auto& d) {
                 std::filesystem::remove(d / "de_DE.js");
                 std::filesystem::create_symlink(d / "fr_FR.js", d / "de_DE.js");
               }},
        Change{"a file removed", [](const auto& d) { std::filesystem::remove(d / "fr_FR.js"); }},
        Change{"the source gains a key", [](const auto& d) {
                 WriteBytes(d / "en_US.js", "export default { a: 'Save all', b: 'B {{n}}', c: 'C', d: 'D' };\n");
               }},
        Change{"the source's text changes at the same size", [](const auto& d) {
                 WriteBytes(d / "en_US.js", "export default { a: 'Save all', b: 'B {{m}}', c: 'C' };\n");
               }},
        Change{"a text marked as meant", [](const auto& d) {
                 WriteBytes(d / "keldrane.json", R"({"meantIdentical": {"de_DE": ["a"]}})");
               }}));

// A file changed shortly before a load may have the very stamp it had when an earlier change
// was read (same size, and both changes within one tick of the file system's clock): it is read
// whatever its stamp says.
TEST(KeyTableCacheTest, AFileChangedJustNowIsReadAgainWhateverItsStamp) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "export default { a: 'A', b: 'B' };\n");
  WriteBytes(dir / "de_DE.js", "export default { a: 'A', x: 'X' };\n");
  functions::KeyTableCache cache;  // the real clock: both files have just been written
  ASSERT_EQ(TableText(dir.path(), &cache), TableText(dir.path(), nullptr));
  WriteBytes(dir / "de_DE.js", "export default { a: 'A', b: 'B' };\n");  // same size
  EXPECT_EQ(TableText(dir.path(), &cache), TableText(dir.path(), nullptr));
}

TEST(KeyTableCacheTest, SettledStampOfTellsFilesThatMayStillChangeUnseen) {
  TempDir dir;
  WriteBytes(dir / "en_US.js", "x");
  const std::string path = dir / "en_US.js";
  EXPECT_FALSE(functions::SettledStampOf(path, functions::WallClockNs()));  // just written
  const auto later = functions::SettledStampOf(path, functions::WallClockNs() + 3 * kSecond);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->identity.size, 1);
  EXPECT_FALSE(functions::SettledStampOf(dir.path(), functions::WallClockNs() + 3 * kSecond));  // a folder
  EXPECT_FALSE(functions::SettledStampOf(dir / "none.js", functions::WallClockNs() + 3 * kSecond));
}

TEST(KeyTableCacheTest, GivesAColumnOnlyForItsContextNameAndStamp) {
  functions::KeyTableCache cache;
  const functions::KeyTableCache::Context context{"/l", "en_US.js", {10, 99}, ""};
  const functions::FileStamp stamp{{1, 2, 3, 4}, 5};
  types::FileColumn column;
  column.name = "de_DE.js";
  column.missing = {1, 2};
  cache.Replace(context, {{"de_DE.js", {stamp, column}}});
  ASSERT_TRUE(cache.Find(context, "de_DE.js", stamp));
  EXPECT_EQ(cache.Find(context, "de_DE.js", stamp)->missing, (std::vector<std::size_t>{1, 2}));
  EXPECT_FALSE(cache.Find(context, "fr_FR.js", stamp));
  EXPECT_FALSE(cache.Find(context, "de_DE.js", functions::FileStamp{{1, 2, 3, 4}, 6}));  // changed since
  for (auto other : {functions::KeyTableCache::Context{"/m", "en_US.js", {10, 99}, ""},
                     functions::KeyTableCache::Context{"/l", "en_GB.js", {10, 99}, ""},
                     functions::KeyTableCache::Context{"/l", "en_US.js", {10, 98}, ""},
                     functions::KeyTableCache::Context{"/l", "en_US.js", {10, 99}, "fr_FR"}}) {
    EXPECT_FALSE(cache.Find(other, "de_DE.js", stamp));
  }
}

}  // namespace
