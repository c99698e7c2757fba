#include "ui/edit.hpp"

#include "functions/key_rules.hpp"
#include "functions/value_edit.hpp"

namespace ui {
namespace {

std::string Failure(std::string_view path, std::string_view reason) {
  return "Error changing translation in " + std::string(path) + ": " + std::string(reason);
}

}  // namespace

std::expected<nlohmann::json, std::string> ReadTranslationHandler(std::string_view path, std::string_view key) {
  auto value = functions::ReadValueForEdit(std::string(path), key);
  if (!value) return std::unexpected(std::move(value.error().text));
  if (value->editable) return nlohmann::json{{"value", std::move(value->text)}};
  return nlohmann::json{{"text", std::move(value->text)}, {"reason", std::move(value->reason)}};
}

WriteAnswer EditTranslationHandler(std::string_view value, std::string_view path, std::string_view key) {
  if (functions::HoldsNul(path)) return {Failure(path, "the path holds a NUL character"), {}};
  auto changes = functions::ChangeValue(std::string(path), key, value);
  if (!changes) return {Failure(path, changes.error().text), {}};
  return {std::string(kTranslationChanged), std::move(*changes)};
}

std::optional<std::string> CheckEditTranslation(std::string_view path, std::string_view key) {
  auto value = functions::ReadValueForEdit(std::string(path), key);
  if (!value) return Failure(path, value.error().text);
  if (!value->editable) return Failure(path, value->reason);
  return std::nullopt;
}

}  // namespace ui
