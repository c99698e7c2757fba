#include "ui/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct Answered {
  std::optional<int> status;
  std::string out, err;
};

Answered Answer(std::vector<std::string> args) {
  std::ostringstream out, err;
  const auto status = ui::AnswerWithoutWindow(ui::ReadCommandLine(args), "1.2.3", out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLineTest, OpensTheWindowWithTheFolderGiven) {
  const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
      {{}, std::nullopt},
      {{"/web/locales"}, "/web/locales"},
      {{"~/web/locales/"}, "~/web/locales/"},  // made a path when it is loaded
      {{"--", "-odd name"}, "-odd name"},
      {{"--", "--help"}, "--help"},
      {{"locales", "--"}, "locales"},
  };
  for (const auto& [args, folder] : cases) {
    const auto command = ui::ReadCommandLine(args);
    const auto* window = std::get_if<ui::OpenWindow>(&command);
    ASSERT_NE(window, nullptr) << testing::PrintToString(args);
    EXPECT_EQ(window->folder, folder) << testing::PrintToString(args);
    const auto answered = Answer(args);
    EXPECT_EQ(answered.status, std::nullopt);
    EXPECT_EQ(answered.out + answered.err, "");
  }
}

TEST(CommandLineTest, HelpAndVersionPrintOnStandardOutputAndExitZero) {
  for (const char* help : {"--help", "-h"}) {
    const auto answered = Answer({help});
    EXPECT_EQ(answered.status, 0);
    EXPECT_TRUE(answered.out.starts_with(ui::kUsage)) << answered.out;
    EXPECT_NE(answered.out.find("--version"), std::string::npos) << answered.out;
    EXPECT_EQ(answered.err, "");
  }
  // The first option decides, whatever follows.
  const auto version = Answer({"--version", "--bogus"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "keldrane 1.2.3\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(Answer({"/web/locales", "--help"}).status, 0);
}

TEST(CommandLineTest, MistakesPrintTheUsageOnStandardErrorAndExitTwo) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "keldrane: unknown option --bogus\n"},
      {{"-x", "/web/locales"}, "keldrane: unknown option -x\n"},
      {{"/web/locales", "-"}, "keldrane: unknown option -\n"},
      {{"/web/locales", "/web/other"}, "keldrane: one folder at most, not also /web/other\n"},
      {{""}, "keldrane: the folder is empty\n"},
  };
  for (const auto& [args, first_line] : cases) {
    const auto answered = Answer(args);
    EXPECT_EQ(answered.status, 2) << testing::PrintToString(args);
    EXPECT_EQ(answered.err, first_line + std::string(ui::kUsage));
    EXPECT_EQ(answered.out, "");
  }
}

}  // namespace
