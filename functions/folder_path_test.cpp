#include "functions/folder_path.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "functions/test_support.hpp"

namespace {

struct PathCase {
  const char* typed;
  const char* home;  // HOME while it is read
  const char* meant;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.typed << "\" with HOME=" << c.home; }

class FolderPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(FolderPathTest, MeansOneFolderHoweverTyped) {
  testsupport::ScopedEnv home("HOME", GetParam().home);
  auto meant = functions::FolderPath(GetParam().typed);
  ASSERT_TRUE(meant.has_value()) << meant.error().text;
  EXPECT_EQ(*meant, GetParam().meant);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FolderPathTest,
    testing::Values(PathCase{"/web/locales", "/home/u", "/web/locales"},
                    PathCase{"/web/locales/", "/home/u", "/web/locales"},
                    PathCase{"/web/locales///", "/home/u", "/web/locales"},
                    PathCase{"/web//./locales/.", "/home/u", "/web/locales"},
                    PathCase{"/web/app/../locales", "/home/u", "/web/app/../locales"},
                    PathCase{"/", "/home/u", "/"}, PathCase{"//", "/home/u", "/"},
                    PathCase{"~/web/locales", "/home/u", "/home/u/web/locales"},
                    PathCase{"~/web/locales/", "/home/u/", "/home/u/web/locales"},
                    PathCase{"~", "/home/u", "/home/u"}, PathCase{"~/", "/home/u", "/home/u"},
                    PathCase{"~/x", "/", "/x"},
                    // Only a leading "~" that stands alone means home.
                    PathCase{"/web/~/locales", "/home/u", "/web/~/locales"}));

TEST(FolderPathTest, RelativePathsComeFromTheWorkingFolder) {
  testsupport::TempDir dir;
  const std::string before = std::filesystem::current_path();
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string working = std::filesystem::current_path();
  auto plain = functions::FolderPath("locales/");
  auto dotted = functions::FolderPath("./locales");
  auto here = functions::FolderPath(".");
  auto tilde_user = functions::FolderPath("~user/locales");
  ASSERT_EQ(::chdir(before.c_str()), 0);

  EXPECT_EQ(plain.value(), working + "/locales");
  EXPECT_EQ(dotted.value(), working + "/locales");
  EXPECT_EQ(here.value(), working);
  EXPECT_EQ(tilde_user.value(), working + "/~user/locales");
}

TEST(FolderPathTest, FailsWithoutAFolderOrAHome) {
  testsupport::ScopedEnv home("HOME", std::nullopt);
  auto no_home = functions::FolderPath("~/locales");
  ASSERT_FALSE(no_home.has_value());
  EXPECT_EQ(no_home.error().text, "~/locales: HOME is not set");
  auto absolute = functions::FolderPath("/web/locales");
  EXPECT_EQ(absolute.value(), "/web/locales");

  auto empty = functions::FolderPath("");
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().text, "no folder given");
}

TEST(FolderNameTest, IsTheLastNonEmptyElement) {
  const std::pair<const char*, const char*> cases[] = {
      {"/web/locales", "locales"}, {"/web/locales/", "locales"}, {"/web/locales//", "locales"},
      {"locales", "locales"},      {"/", "/"},                   {"de", "de"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(functions::FolderName(path), name) << path;
}

}  // namespace
