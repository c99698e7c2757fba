#pragma once
#include <string>
#include <string_view>

namespace ui {

// Adds `key` to every configured language file, the i-th tab-separated cell to the i-th code.
std::string AddTranslationHandler(std::string_view cells, std::string_view folder, std::string_view key);

// Adds `key` with `value` to the one language file at `path`.
std::string AddSingleTranslationHandler(std::string_view value, std::string_view path, std::string_view key);

}  // namespace ui
