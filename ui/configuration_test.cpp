#include "ui/configuration.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "functions/test_support.hpp"

namespace {

using testsupport::ReadBytes;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteBytes;

class ConfigurationHandlerTest : public testing::Test {
 protected:
  std::string File() const { return home_ / "Add-translations-config/user_config.json"; }

  TempDir home_;
  ScopedEnv home_env_{"HOME", home_.path()};
  ScopedEnv path_env_{"PATH", home_ / "no-bin"};  // no opener: showing the folder fails quietly
};

TEST_F(ConfigurationHandlerTest, ReplacementAnswersSuccessText) {
  ::mkdir((home_ / "Add-translations-config").c_str(), 0755);
  WriteBytes(File(), "{\"languages\": []}");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ui::AddConfigurationHandler("not json"), "Your configuration has been added to the file.");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadBytes(File()), "not json");
}

TEST_F(ConfigurationHandlerTest, ReplacementFailureAnswersEmptyAndPrintsLine) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ui::AddConfigurationHandler("{}"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error writing to file: open " + File() + ": no such file or directory\n");
  EXPECT_TRUE(testsupport::Names(home_.path()).empty());
}

TEST_F(ConfigurationHandlerTest, ContentTheReaderWouldRefuseIsNotWritten) {
  // Page script could otherwise leave a file that stops every later read of the languages.
  ::mkdir((home_ / "Add-translations-config").c_str(), 0755);
  WriteBytes(File(), "{\"languages\": []}");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ui::AddConfigurationHandler("{\"languages\": " + std::string(30000, '[') + std::string(30000, ']') + "}"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error writing to file: write " + File() + ": configuration nested deeper than 64 levels\n");
  EXPECT_EQ(ReadBytes(File()), "{\"languages\": []}");
}

TEST_F(ConfigurationHandlerTest, ReplacementWithoutHome) {
  ScopedEnv unset("HOME", std::nullopt);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ui::AddConfigurationHandler("{}"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error writing to file: HOME is not set\n");
}

TEST_F(ConfigurationHandlerTest, ExportAnswersSuccessEvenWithoutOpener) {
  ::mkdir((home_ / "Add-translations-config").c_str(), 0755);
  ::mkdir((home_ / "Downloads").c_str(), 0755);
  WriteBytes(File(), "{}");
  EXPECT_EQ(ui::DowloadConfigHandler(), "File user_config.json in Downloads folder");
  EXPECT_EQ(ReadBytes(home_ / "Downloads/user_config.json"), "{}");
}

TEST_F(ConfigurationHandlerTest, ExportFailureCarriesErrorText) {
  ::mkdir((home_ / "Downloads").c_str(), 0755);
  EXPECT_EQ(ui::DowloadConfigHandler(), "Error downloading file:open " + File() + ": no such file or directory");
}

TEST_F(ConfigurationHandlerTest, ExportWithoutHome) {
  ScopedEnv unset("HOME", std::nullopt);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ui::DowloadConfigHandler(), "Error downloading file:HOME is not set");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error getting home directory: HOME is not set\n");
}

}  // namespace
