#include "ui/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct Read {
  std::variant<ui::OpenWindow, int> result;
  std::string out, err;
};

Read ReadArgs(std::vector<std::string> args) {
  std::ostringstream out, err;
  auto result = ui::ReadCommandLine(args, "1.2.3", out, err);
  return {result, out.str(), err.str()};
}

std::optional<std::string> FolderOf(const Read& read) {
  const auto* window = std::get_if<ui::OpenWindow>(&read.result);
  if (window == nullptr) throw std::runtime_error("no window: exit " + std::to_string(std::get<int>(read.result)));
  return window->folder;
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
    const auto read = ReadArgs(args);
    EXPECT_EQ(FolderOf(read), folder) << testing::PrintToString(args);
    EXPECT_EQ(read.out + read.err, "") << testing::PrintToString(args);
  }
}

TEST(CommandLineTest, HelpAndVersionPrintOnStandardOutputAndExitZero) {
  for (const char* help : {"--help", "-h"}) {
    const auto read = ReadArgs({help});
    EXPECT_EQ(std::get<int>(read.result), 0);
    EXPECT_TRUE(read.out.starts_with(ui::kUsage)) << read.out;
    EXPECT_NE(read.out.find("--version"), std::string::npos) << read.out;
    EXPECT_EQ(read.err, "");
  }
  // The first option answers, whatever follows.
  const auto version = ReadArgs({"--version", "--bogus"});
  EXPECT_EQ(std::get<int>(version.result), 0);
  EXPECT_EQ(version.out, "keldrane 1.2.3\n");
  EXPECT_EQ(version.err, "");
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
    const auto read = ReadArgs(args);
    ASSERT_TRUE(std::holds_alternative<int>(read.result)) << testing::PrintToString(args);
    EXPECT_EQ(std::get<int>(read.result), 2);
    EXPECT_EQ(read.err, first_line + std::string(ui::kUsage));
    EXPECT_EQ(read.out, "");
  }
}

}  // namespace
