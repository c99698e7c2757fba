#include "functions/new_file.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include "functions/temporary_names.hpp"
#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Naming = functions::NewFile::Naming;

functions::NewFile Make(const TempDir& dir, Naming naming, const std::string& bytes) {
  auto file = functions::NewFile::Create(dir / "de_DE.js", dir.path(), "de_DE.js", 0644, naming);
  if (!file) throw std::runtime_error(file.error().text);
  if (::write(file->fd(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write failed");
  }
  return std::move(*file);
}

class NewFileTest : public testing::TestWithParam<Naming> {};

TEST_P(NewFileTest, ReplacesWhatIsThere) {
  TempDir dir;
  WriteBytes(dir / "de_DE.js", "old");
  auto file = Make(dir, GetParam(), "new");
  ASSERT_TRUE(file.Publish(/*replace=*/true).has_value());
  EXPECT_EQ(ReadBytes(dir / "de_DE.js"), "new");
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST_P(NewFileTest, NeverCreatesOverAFileThatAppeared) {
  TempDir dir;
  auto file = Make(dir, GetParam(), "mine");
  WriteBytes(dir / "de_DE.js", "theirs");
  auto published = file.Publish(/*replace=*/false);
  ASSERT_FALSE(published.has_value());
  EXPECT_EQ(published.error().code, EEXIST);
  EXPECT_EQ(ReadBytes(dir / "de_DE.js"), "theirs");
}

TEST_P(NewFileTest, CreatesWhereNothingIs) {
  TempDir dir;
  auto file = Make(dir, GetParam(), "new");
  ASSERT_TRUE(file.Publish(/*replace=*/false).has_value());
  EXPECT_EQ(ReadBytes(dir / "de_DE.js"), "new");
  EXPECT_EQ(testsupport::Names(dir.path()), std::vector<std::string>{"de_DE.js"});
}

TEST_P(NewFileTest, UnpublishedLeavesNothing) {
  TempDir dir;
  {
    auto file = Make(dir, GetParam(), "new");
    // While it is being written, only a name of ours, if any, shows.
    for (const auto& name : testsupport::Names(dir.path())) EXPECT_TRUE(functions::IsOwnTemporaryName(name)) << name;
    EXPECT_EQ(testsupport::Names(dir.path()).size(), file.named() ? 1u : 0u);
  }
  EXPECT_TRUE(testsupport::Names(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Namings, NewFileTest, testing::Values(Naming::kUnnamedWherePossible, Naming::kNamed),
                         [](const auto& info) {
                           return std::string(info.param == Naming::kNamed ? "named" : "unnamed");
                         });

TEST(NewFileTest, UnnamedWhereTheFileSystemAllows) {
  TempDir dir;
  auto file = Make(dir, Naming::kUnnamedWherePossible, "x");
  if (file.named()) GTEST_SKIP() << "the file system under " << dir.path() << " has no unnamed files";
  EXPECT_TRUE(testsupport::Names(dir.path()).empty());
}

}  // namespace
