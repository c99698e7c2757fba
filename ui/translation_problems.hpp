#pragma once
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ui {

// What `text` would have wrong as the translation of `key` in the column at `path`, against
// the folder's source file named `source`: {"problems":[{"kind","reason"}],"meant":bool},
// "meant" when the text reads as the source's and the team marked it so (it then has no
// "identical" problem). No problems where the source's value is no text. Reads, writes
// nothing; fails with why when the source's value cannot be read.
std::expected<nlohmann::json, std::string> TranslationProblemsHandler(std::string_view path, std::string_view source,
                                                                      std::string_view key, std::string_view text);

}  // namespace ui
