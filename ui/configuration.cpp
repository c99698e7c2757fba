#include "ui/configuration.hpp"

#include <cstdio>

#include "functions/configuration.hpp"

namespace ui {

std::string AddConfigurationHandler(std::string_view content) {
  if (auto written = functions::WriteConfig(content); !written) {
    std::printf("Error writing to file: %s\n", written.error().text.c_str());
    std::fflush(stdout);
    return "";
  }
  return "Your configuration has been added to the file.";
}

std::string DowloadConfigHandler() {
  if (auto copied = functions::DownloadConfig(); !copied) return "Error downloading file:" + copied.error().text;
  return "File user_config.json in Downloads folder";
}

}  // namespace ui
