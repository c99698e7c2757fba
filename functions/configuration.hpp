#pragma once
// The configuration file itself: where it lives, creating it, reading it within limits and
// writing it whole. The bound methods that answer the page about it are ui/configuration.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "types/error.hpp"

namespace functions {

// Creates ~/Add-translations-config/user_config.json with the default languages where the
// folder or file is missing. Never rewrites an existing file.
types::Result<> CreateInitialConfig();

// The list under `key` in the configuration file, read afresh on every call.
types::Result<std::vector<nlohmann::json>> ReadConfig(std::string_view key);

// What ReadConfig does with the file's `bytes` once read: the list under `key`. Errors name
// `file`.
types::Result<std::vector<nlohmann::json>> DecodeConfig(const std::string& file, std::string_view bytes,
                                                        std::string_view key);

// Whether `content` is within what the reader takes (its size and its nesting), so that a
// file written with it can be read back; errors name `file`. Content need not be JSON.
types::Result<> CheckConfigContent(const std::string& file, std::string_view content);

// Replaces the configuration file's bytes with `content` (atomically), once CheckConfigContent
// has passed it.
types::Result<> WriteConfig(std::string_view content);

// Copies the configuration file to ~/Downloads/user_config.json and shows that folder.
types::Result<> DownloadConfig();

}  // namespace functions
