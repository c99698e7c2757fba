#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace ui {

// A configuration value as the text that names a language file: strings as they are,
// numbers in their shortest round-trip form (plain for decimal exponents -4 to 5, else
// 1e+06), true/false, "<nil>", lists as "[a b]", objects as "map[k:v ...]" sorted by key.
std::string TextForm(const nlohmann::json& value);

// A double in its shortest round-trip form, as above.
std::string NumberText(double number);

}  // namespace ui
