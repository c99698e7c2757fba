#include "ui/undo.hpp"

#include <gtest/gtest.h>

#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

TEST(UndoHandlerTest, RestoresTheLastWriteOrSaysWhyNot) {
  TempDir dir;
  WriteBytes(dir / "a.js", "new a");
  WriteBytes(dir / "b.js", "new b");
  const functions::FileChanges last = {{dir / "a.js", "old a", "new a"}, {dir / "b.js", "old b", "new b"}};

  EXPECT_EQ(ui::UndoHandler({}).message, "Error undoing: there is no change to undo");

  WriteBytes(dir / "b.js", "theirs");
  const auto refused = ui::UndoHandler(last);
  EXPECT_EQ(refused.message, "Error undoing: " + (dir / "b.js") + " has changed since");
  EXPECT_FALSE(refused.changes);
  EXPECT_EQ(ReadBytes(dir / "a.js"), "new a");

  WriteBytes(dir / "b.js", "new b");
  const auto undone = ui::UndoHandler(last);
  EXPECT_EQ(undone.message, "Your last change has been undone.");
  ASSERT_TRUE(undone.changes);
  EXPECT_EQ(undone.changes->size(), 2u);
  EXPECT_EQ(ReadBytes(dir / "a.js"), "old a");
  EXPECT_EQ(ReadBytes(dir / "b.js"), "old b");
}

}  // namespace
