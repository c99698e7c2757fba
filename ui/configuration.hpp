#pragma once
// The configuration's bound methods: what the page is told after a change or an export. The
// file work itself is functions/configuration.
#include <string>
#include <string_view>

namespace ui {

// Replaces the configuration file; the success text, or the empty text on failure.
std::string AddConfigurationHandler(std::string_view content);

// Exports the configuration file to the Downloads folder.
std::string DowloadConfigHandler();

}  // namespace ui
