#pragma once
// The bound methods that add one key: to every language at once, or to one file. Their checks
// and answers live here; writing the files, all or none, is functions/add_members.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/add_members.hpp"
#include "ui/write_answer.hpp"

namespace ui {

inline constexpr std::string_view kTranslationsAdded = "Your translations have been added to all the files.";

// Adds `key` to every configured language file, the i-th tab-separated cell to the i-th code:
// every file or none. A failure answers "Error adding translation to <code>: <reason>" for the
// first language in order that cannot take the key.
// What the check worked out is in `checked`, it is used where the files have not changed since.
WriteAnswer AddTranslationHandler(std::string_view cells, std::string_view folder, std::string_view key,
                                  functions::CheckedWrite* checked = nullptr);

// What AddTranslationHandler would answer instead of writing, found without writing; nothing
// when the write can go ahead. Asked before the user is, so that no one confirms a write that
// could not happen. What it works out goes to `checked`, for the write.
std::optional<std::string> CheckTranslation(std::string_view cells, std::string_view folder, std::string_view key,
                                            functions::CheckedWrite* checked = nullptr);

// The question before AddTranslationHandler from one look at the folder: what it would answer
// instead of writing (as CheckTranslation), else the files it would change (as
// TranslationFiles). What the check works out goes to `checked`, for the write.
struct TranslationQuestion {
  std::optional<std::string> refusal;
  std::vector<std::string> files;
};
TranslationQuestion AskTranslation(std::string_view cells, std::string_view folder, std::string_view key,
                                   functions::CheckedWrite* checked = nullptr);

// Adds `key` with `value` to the one language file at `path`; a failure answers
// "Error adding translation to <path>: <reason>".
WriteAnswer AddSingleTranslationHandler(std::string_view value, std::string_view path, std::string_view key,
                                        functions::CheckedWrite* checked = nullptr);

std::optional<std::string> CheckSingleTranslation(std::string_view value, std::string_view path, std::string_view key,
                                                  functions::CheckedWrite* checked = nullptr);

// The files the writes above would change, for the question asked before them; none when the
// write would be refused. A fill or an edit of one cell changes the same file.
std::vector<std::string> TranslationFiles(std::string_view cells, std::string_view folder, std::string_view key);
std::vector<std::string> SingleTranslationFiles(std::string_view path, std::string_view key);

}  // namespace ui
