#include "ui/translations.hpp"

#include "functions/configuration.hpp"
#include "functions/translations.hpp"
#include "ui/text_form.hpp"

namespace ui {
namespace {

constexpr std::string_view kAdded = "Your translations have been added to all the files.";
constexpr std::string_view kConfigError = "Error reading config file";
constexpr std::string_view kAddError = "Error adding translation to ";

std::vector<std::string_view> SplitCells(std::string_view cells) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto tab = cells.find('\t');
    out.push_back(cells.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    cells.remove_prefix(tab + 1);
  }
}

}  // namespace

std::string AddTranslationHandler(std::string_view cells, std::string_view folder, std::string_view key) {
  auto languages = functions::ReadConfig("languages");
  if (!languages) return std::string(kConfigError);
  const auto split = SplitCells(cells);
  for (std::size_t i = 0; i < split.size() && i < languages->size(); ++i) {
    const std::string language = TextForm((*languages)[i]);
    const std::string path = std::string(folder) + "/" + language + ".js";
    if (!functions::AddTranslation(split[i], path, key)) return std::string(kAddError) + language;
  }
  return std::string(kAdded);
}

std::string AddSingleTranslationHandler(std::string_view value, std::string_view path, std::string_view key) {
  if (!functions::AddTranslation(value, std::string(path), key)) return std::string(kAddError) + std::string(path);
  return std::string(kAdded);
}

}  // namespace ui
