#pragma once
// Renaming, moving and deleting keys in every language file of a folder, in the page's words:
// the operation as the page sends it, the preview it shows, the question before the write and
// the write's answer.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "functions/key_operation.hpp"
#include "functions/key_operation_folder.hpp"
#include "ui/write_answer.hpp"

namespace ui {

// The operation as JSON text: {"op": "rename", "keys": ["home.title"], "to": "page.title"},
// {"op": "move", "keys": ["a.b", "c"], "to": "settings"} ("to": "" for the top level),
// {"op": "delete", "keys": ["a", "b.c"]}; keys and `to` as the table names rows. Refused with
// why for any other text.
std::expected<functions::KeyOperation, std::string> ParseKeyOperation(std::string_view text);

// "Rename home.title to page.title in 36 files?", "Move 3 keys into settings in 36 files?",
// "Move 1 key to the top level in 1 file?", "Delete 3 keys from 36 files?".
std::string KeyOperationQuestion(const functions::KeyOperation& operation, std::size_t files);
// "Do you want to rename this key?", "Do you want to move these keys?", …
std::string KeyOperationTitle(const functions::KeyOperation& operation);
// "Renamed home.title to page.title in 36 files", "Moved 3 keys into settings in 36 files",
// "Deleted 3 keys from 36 files".
std::string KeyOperationDone(const functions::KeyOperation& operation, std::size_t files);

// What the operation would change, writing nothing: {"question", "files": [{"name", "lines":
// [{"change": "-" or "+", "line", "text"}]}], "fileCount", "keyCount", "previewed"}, the files
// those that change in order of name; or why it cannot be done. What it works out goes to
// `kept`, for the write.
std::expected<nlohmann::json, std::string> PreviewKeyOperationHandler(std::string_view folder,
                                                                      std::string_view operation,
                                                                      functions::KeptKeyOperation* kept = nullptr);

// What to ask before the write of a previewed operation: the title, the question and the files
// that change; or why it cannot be done (no question then).
struct KeyOperationAsk {
  std::string title;
  std::string question;
  std::vector<std::string> files;
};
std::expected<KeyOperationAsk, std::string> CheckKeyOperation(std::string_view folder, std::string_view operation,
                                                              std::string_view previewed);

// The write of a previewed operation, after the user's YES: its answer, and what it changed.
// The preview's work in `kept` is used where the files still hold what the preview read.
WriteAnswer KeyOperationHandler(std::string_view folder, std::string_view operation, std::string_view previewed,
                                functions::KeptKeyOperation* kept = nullptr);

}  // namespace ui
