#include "ui/edit.hpp"

#include <charconv>

#include "functions/checksum.hpp"
#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"
#include "functions/limits.hpp"
#include "functions/member_write.hpp"
#include "functions/read_all.hpp"
#include "functions/value_edit.hpp"
#include "ui/stale.hpp"

namespace ui {
namespace {

std::string Failure(std::string_view path, std::string_view reason) {
  return "Error changing translation in " + std::string(path) + ": " + std::string(reason);
}

// The change asked for, as one number: equal only for the same text into the same value of the
// same file, under the same condition.
std::uint64_t EditDigest(std::string_view value, const functions::Cell& cell, std::optional<std::string_view> shown) {
  std::string text = "edit";
  const auto part = [&](std::string_view bytes) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, bytes.size());
    text.append(digits, written.ptr).push_back(':');
    text.append(bytes);
  };
  part(value);
  part(cell.file);
  part(functions::PathText(cell.path));
  text.push_back(shown ? '1' : '0');
  if (shown) part(*shown);
  return functions::Checksum(text);
}

// Why the value the user saw as `shown` cannot be changed now, it reading `now`.
std::string StaleValue(std::string_view path, const std::string& shown_key, const std::string& now) {
  return Failure(path, StaleOr(path, types::Error{shown_key + " now reads \"" + now + "\"", functions::kChangedSinceShown}));
}

}  // namespace

std::expected<nlohmann::json, std::string> ReadTranslationHandler(std::string_view path, std::string_view key) {
  auto value = functions::ReadValueForEdit(std::string(path), key);
  if (!value) return std::unexpected(std::move(value.error().text));
  if (value->editable) return nlohmann::json{{"value", std::move(value->text)}};
  return nlohmann::json{{"text", std::move(value->text)}, {"reason", std::move(value->reason)}};
}

WriteAnswer EditTranslationHandler(std::string_view value, std::string_view path, std::string_view key,
                                   std::optional<std::string_view> shown, functions::CheckedWrite* checked) {
  if (functions::HoldsNul(path)) return {Failure(path, "the path holds a NUL character"), {}};
  if (checked != nullptr) {
    if (auto cell = functions::CellOf(std::string(path), key)) {
      if (auto outcome = functions::WriteChecked(*checked, EditDigest(value, *cell, shown))) {
        if (!outcome->changes) return {Failure(path, StaleOr(path, outcome->changes.error().error)), {}};
        return {std::string(kTranslationChanged), std::move(*outcome->changes)};
      }
    }
  }
  auto changes = functions::ChangeValue(std::string(path), key, value, shown);
  if (!changes) return {Failure(path, StaleOr(path, changes.error())), {}};
  return {std::string(kTranslationChanged), std::move(*changes)};
}

std::optional<std::string> CheckEditTranslation(std::string_view path, std::string_view key,
                                                std::optional<std::string_view> shown) {
  auto value = functions::ReadValueForEdit(std::string(path), key);
  if (!value) return Failure(path, value.error().text);
  if (!value->editable) return Failure(path, value->reason);
  if (shown && value->text != *shown) {
    auto cell = functions::CellOf(std::string(path), key);
    return StaleValue(path, cell ? functions::PathText(cell->path) : std::string(key), value->text);
  }
  return std::nullopt;
}

std::optional<std::string> AskEditTranslation(std::string_view value, std::string_view path, std::string_view key,
                                              std::optional<std::string_view> shown, functions::CheckedWrite* checked) {
  if (checked == nullptr) return CheckEditTranslation(path, key, shown);
  // The checks of CheckEditTranslation (functions::ReadValueForEdit's reading), on bytes kept.
  if (functions::HoldsNul(path)) return Failure(path, "the path holds a NUL character");
  auto cell = functions::CellOf(std::string(path), key);
  if (!cell) return Failure(path, cell.error().text);
  auto bytes = functions::ReadRegularFile(cell->file, functions::kMaxLanguageFileBytes);
  if (!bytes) return Failure(path, bytes.error().text);
  auto file = functions::LanguageFile::Read(*bytes, functions::SyntaxOfPath(cell->file));
  if (!file) return Failure(path, functions::UnreadableText(file.error()));
  const functions::EditableValue editable = functions::ValueForEdit(*file, cell->path);
  if (!editable.editable) return Failure(path, editable.reason);
  if (shown && editable.text != *shown) return StaleValue(path, functions::PathText(cell->path), editable.text);
  // A change that cannot be made is left for the write to find and answer, as it would without.
  if (auto content = functions::WithValueReplacedAt(*bytes, *file, cell->path, value, shown)) {
    checked->Keep({EditDigest(value, *cell, shown), {functions::SeenOf(*bytes)}, {std::move(*content)}, {cell->file},
                   {std::string(path)}});
  }
  return std::nullopt;
}

std::string ChangeQuestion(std::string_view path, std::string_view key, std::string_view shown, std::string_view value) {
  return std::string(key) + " in " + FileNameOf(path) + ": \"" + std::string(shown) + "\" \u2192 \"" +
         std::string(value) + "\"";
}

}  // namespace ui
