/*
 * Checks the dialog rules as plain functions on options, with no window needed. The key table
 * covers named, unnamed, unknown and differently cased labels, and the other tests hold the
 * limits: four buttons at most, one at least, and the fourth label as the answer without a button.
 */
#include "shell/dialog_rules.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

// Key labels left out stay empty, which names no button for that key.
MessageDialogOptions Options(std::vector<std::string> buttons, std::string default_button = "",
                             std::string cancel_button = "") {
  return {.title = "Do you want to add this translation?",
          .message = "",
          .buttons = std::move(buttons),
          .default_button = std::move(default_button),
          .cancel_button = std::move(cancel_button)};
}

TEST(CheckDialog, AllowsUpToFourButtons) {
  EXPECT_TRUE(CheckDialog(Options({})).has_value());
  EXPECT_TRUE(CheckDialog(Options({"YES", "NO"})).has_value());
  EXPECT_TRUE(CheckDialog(Options({"1", "2", "3", "4"})).has_value());
  EXPECT_EQ(CheckDialog(Options({"1", "2", "3", "4", "5"})).error(), "max 4 buttons supported (5 given)");
}

TEST(ButtonForKey, MatchesLabelsExactly) {
  // The rows with no buttons rely on the implied "OK": Return presses it at index 0 though no
  // default is named, while Escape has no cancel label to find and presses nothing.
  const struct {
    MessageDialogOptions options;
    DialogKey key;
    std::optional<std::size_t> button;
  } cases[] = {
      {Options({"YES", "NO"}, "YES"), DialogKey::kReturn, 0},
      {Options({"YES", "NO"}, "YES"), DialogKey::kEscape, std::nullopt},
      {Options({"YES", "NO"}, "NO"), DialogKey::kReturn, 1},
      {Options({"YES", "NO"}, "yes"), DialogKey::kReturn, std::nullopt},
      {Options({"YES", "NO"}, ""), DialogKey::kReturn, std::nullopt},
      {Options({"YES", "NO"}, "YES", "NO"), DialogKey::kEscape, 1},
      {Options({"YES", "NO"}, "YES", "Cancel"), DialogKey::kEscape, std::nullopt},
      {Options({}), DialogKey::kReturn, 0},
      {Options({}), DialogKey::kEscape, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonForKey(c.options, c.key), c.button) << c.options.default_button;
}

TEST(DialogButtons, KeepsTheGivenOrderAndNeverShowsNone) {
  EXPECT_EQ(DialogButtons(Options({"YES", "NO"})), (std::vector<std::string>{"YES", "NO"}));
  EXPECT_EQ(DialogButtons(Options({})), (std::vector<std::string>{"OK"}));
}

TEST(AnswerWithoutButton, IsTheFourthLabelOrNothing) {
  EXPECT_EQ(AnswerWithoutButton(Options({"YES", "NO"})), "");
  // Three labels are one short of an index 3, so this holds the boundary from below.
  EXPECT_EQ(AnswerWithoutButton(Options({"1", "2", "3"})), "");
  EXPECT_EQ(AnswerWithoutButton(Options({"1", "2", "3", "4"})), "4");
}

}  // namespace
}  // namespace shell
