#include "ui/key_operations.hpp"

#include "functions/key_operation_folder.hpp"
#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"

namespace ui {
namespace {

using functions::KeyOperation;
using functions::KeyOperationKind;

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A path the page sent: `what` names it in a refusal. Empty text is the empty path, which the
// operation itself refuses or takes for the top level.
std::expected<functions::KeyPath, std::string> PathOf(const std::string& text, std::string_view what) {
  if (text.empty()) return functions::KeyPath{};
  auto path = functions::ParsePathText(text);
  if (!path) return std::unexpected(std::string(what) + " " + text + " is no key path: " + path.error());
  return std::move(*path);
}

// "into settings", "to the top level".
std::string Destination(const functions::KeyPath& section) {
  return section.empty() ? std::string("to the top level") : "into " + functions::PathText(section);
}

std::string What(const KeyOperation& operation, std::size_t files) {
  switch (operation.kind) {
    case KeyOperationKind::kRename:
      return functions::PathText(operation.keys.front()) + " to " + functions::PathText(operation.to) + " in " +
             Counted(files, "file", "files");
    case KeyOperationKind::kMove:
      return Counted(operation.keys.size(), "key", "keys") + " " + Destination(operation.to) + " in " +
             Counted(files, "file", "files");
    case KeyOperationKind::kDelete:
      break;
  }
  return Counted(operation.keys.size(), "key", "keys") + " from " + Counted(files, "file", "files");
}

std::string FolderOf(std::string_view folder) {
  std::string path(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::expected<KeyOperation, std::string> ParseKeyOperation(std::string_view text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::unexpected(std::string("the operation is not JSON"));
  if (!json.is_object()) return std::unexpected(std::string("the operation is no object"));
  KeyOperation operation;
  const auto op = json.find("op");
  if (op == json.end() || !op->is_string()) return std::unexpected(std::string("the operation has no op"));
  if (*op == "rename") {
    operation.kind = KeyOperationKind::kRename;
  } else if (*op == "move") {
    operation.kind = KeyOperationKind::kMove;
  } else if (*op == "delete") {
    operation.kind = KeyOperationKind::kDelete;
  } else {
    return std::unexpected("the operation " + op->get<std::string>() + " is none of rename, move and delete");
  }
  const auto keys = json.find("keys");
  if (keys == json.end() || !keys->is_array()) return std::unexpected(std::string("the operation has no list of keys"));
  for (const auto& key : *keys) {
    if (!key.is_string()) return std::unexpected(std::string("the operation's keys are not all texts"));
    auto path = functions::RowKeyPath(key.get<std::string>());
    if (!path) return std::unexpected(std::move(path.error().text));
    operation.keys.push_back(std::move(*path));
  }
  if (operation.kind != KeyOperationKind::kDelete) {
    const auto to = json.find("to");
    if (to == json.end() || !to->is_string()) {
      return std::unexpected("the operation " + op->get<std::string>() + " has no \"to\"");
    }
    auto path = PathOf(to->get<std::string>(),
                       operation.kind == KeyOperationKind::kRename ? "the new key" : "the section");
    if (!path) return std::unexpected(std::move(path.error()));
    operation.to = std::move(*path);
  }
  return operation;
}

std::string KeyOperationQuestion(const KeyOperation& operation, std::size_t files) {
  switch (operation.kind) {
    case KeyOperationKind::kRename:
      return "Rename " + What(operation, files) + "?";
    case KeyOperationKind::kMove:
      return "Move " + What(operation, files) + "?";
    case KeyOperationKind::kDelete:
      break;
  }
  return "Delete " + What(operation, files) + "?";
}

std::string KeyOperationTitle(const KeyOperation& operation) {
  const std::string which = operation.keys.size() == 1 ? "this key?" : "these keys?";
  switch (operation.kind) {
    case KeyOperationKind::kRename:
      return "Do you want to rename this key?";
    case KeyOperationKind::kMove:
      return "Do you want to move " + which;
    case KeyOperationKind::kDelete:
      break;
  }
  return "Do you want to delete " + which;
}

std::string KeyOperationDone(const KeyOperation& operation, std::size_t files) {
  switch (operation.kind) {
    case KeyOperationKind::kRename:
      return "Renamed " + What(operation, files);
    case KeyOperationKind::kMove:
      return "Moved " + What(operation, files);
    case KeyOperationKind::kDelete:
      break;
  }
  return "Deleted " + What(operation, files);
}

std::expected<nlohmann::json, std::string> PreviewKeyOperationHandler(std::string_view folder,
                                                                      std::string_view operation,
                                                                      functions::KeptKeyOperation* kept) {
  if (functions::HoldsNul(folder)) return std::unexpected(std::string("the folder path holds a NUL character"));
  auto parsed = ParseKeyOperation(operation);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  auto preview = functions::PreviewKeyOperation(FolderOf(folder), *parsed, kept);
  if (!preview) return std::unexpected(std::move(preview.error().text));
  nlohmann::json files = nlohmann::json::array();
  for (functions::FilePreview& file : preview->files) {
    nlohmann::json lines = nlohmann::json::array();
    for (functions::DiffLine& line : file.lines) {
      lines.push_back({{"change", std::string(1, line.change)}, {"line", line.line}, {"text", std::move(line.text)}});
    }
    files.push_back({{"name", std::move(file.name)}, {"lines", std::move(lines)}});
  }
  const std::size_t count = files.size();
  return nlohmann::json{{"question", KeyOperationQuestion(*parsed, count)},
                        {"files", std::move(files)},
                        {"fileCount", count},
                        {"keyCount", parsed->keys.size()},
                        {"previewed", std::move(preview->previewed)}};
}

std::expected<KeyOperationAsk, std::string> CheckKeyOperation(std::string_view folder, std::string_view operation,
                                                              std::string_view previewed) {
  if (functions::HoldsNul(folder)) return std::unexpected(std::string("the folder path holds a NUL character"));
  auto parsed = ParseKeyOperation(operation);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (auto moves = functions::MovesOf(*parsed); !moves) return std::unexpected(std::move(moves.error().text));
  auto files = functions::PreviewedFiles(FolderOf(folder), *parsed, previewed);
  if (!files) return std::unexpected(std::move(files.error().text));
  return KeyOperationAsk{KeyOperationTitle(*parsed), KeyOperationQuestion(*parsed, files->size()), std::move(*files)};
}

WriteAnswer KeyOperationHandler(std::string_view folder, std::string_view operation, std::string_view previewed,
                                functions::KeptKeyOperation* kept) {
  if (functions::HoldsNul(folder)) return {"the folder path holds a NUL character", std::nullopt};
  auto parsed = ParseKeyOperation(operation);
  if (!parsed) return {std::move(parsed.error()), std::nullopt};
  auto changes = functions::WriteKeyOperation(FolderOf(folder), *parsed, previewed, kept);
  if (!changes) return {std::move(changes.error().text), std::nullopt};
  return {KeyOperationDone(*parsed, changes->size()), std::move(*changes)};
}

}  // namespace ui
