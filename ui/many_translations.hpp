#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/add_members.hpp"
#include "ui/paste_preview.hpp"
#include "ui/write_answer.hpp"

namespace ui {

// The preview of rows pasted from a spreadsheet against the configured languages and the
// files of `folder`; "Error reading config file" when the language list cannot be had.
std::expected<Preview, std::string> PreviewTranslationsHandler(std::string_view pasted, std::string_view folder);

// Writes the paste's keys, every file once with all its new members, every file or none. An
// empty cell leaves its language without the key. Refused, writing nothing, while the
// preview shows a problem: "Error adding translations: <the first problem>"; a file failing
// while written answers "Error adding translations to <code>: <reason>".
// Given `checked`, the contents that AskTranslations kept for this paste are written where the
// configuration, the folder's language files, its source and every file changed hold what the
// question's preview read; anything else is worked out again.
WriteAnswer AddTranslationsHandler(std::string_view pasted, std::string_view folder,
                                   functions::CheckedWrite* checked = nullptr);

// The question before AddTranslationsHandler, from one preview: what it would answer instead of
// writing (as CheckTranslations), else the files it would change (as TranslationsFiles). Given
// `checked`, every file's new content is worked out from that preview's reading and kept there
// for the write.
struct PasteQuestion {
  std::optional<std::string> refusal;
  std::vector<std::string> files;
};
PasteQuestion AskTranslations(std::string_view pasted, std::string_view folder,
                              functions::CheckedWrite* checked = nullptr);

// What AddTranslationsHandler would answer instead of writing, found without writing.
std::optional<std::string> CheckTranslations(std::string_view pasted, std::string_view folder);

// The files AddTranslationsHandler would change, for the question asked before it; none when
// it would be refused.
std::vector<std::string> TranslationsFiles(std::string_view pasted, std::string_view folder);

}  // namespace ui
