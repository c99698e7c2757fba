#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "functions/add_members.hpp"
#include "ui/write_answer.hpp"

namespace ui {

inline constexpr std::string_view kTranslationChanged = "Your translation has been changed.";

// The file's value for `key` as the edit box takes it: {"value": text} when it is a plain
// string, else {"text": as shown, "reason": why it cannot be edited}. An error text when the
// file cannot be read.
std::expected<nlohmann::json, std::string> ReadTranslationHandler(std::string_view path, std::string_view key);

// Replaces the value of `key`'s last member in the file at `path` with `value`; a failure
// answers "Error changing translation in <path>: <reason>". Given `shown`, the text the user
// saw and changed, a value that reads otherwise now is left alone: "Error changing
// translation in <path>: de_DE.js changed on disk since it was shown: title now reads "…"".
// Given `checked`, the content AskEditTranslation kept for this change is written where the file
// still holds the bytes it was worked out from.
WriteAnswer EditTranslationHandler(std::string_view value, std::string_view path, std::string_view key,
                                   std::optional<std::string_view> shown = std::nullopt,
                                   functions::CheckedWrite* checked = nullptr);

// What EditTranslationHandler would answer instead of writing, found without writing.
std::optional<std::string> CheckEditTranslation(std::string_view path, std::string_view key,
                                                std::optional<std::string_view> shown = std::nullopt);

// The same check before the change of the value to `value`, which also works the file's new
// content out from the bytes it read and keeps it in `checked` for the write.
std::optional<std::string> AskEditTranslation(std::string_view value, std::string_view path, std::string_view key,
                                              std::optional<std::string_view> shown, functions::CheckedWrite* checked);

// The question before a change of `key` in the file at `path` from `shown` to `value`: its
// words below the title, "title in de_DE.js: "Titel" → "Titel!"".
std::string ChangeQuestion(std::string_view path, std::string_view key, std::string_view shown, std::string_view value);

}  // namespace ui
