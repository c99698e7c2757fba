#include "ui/translations.hpp"

#include <vector>

#include "functions/add_members.hpp"
#include "functions/configuration.hpp"
#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"
#include "ui/paste_rows.hpp"
#include "ui/stale.hpp"
#include "ui/text_form.hpp"

namespace ui {
namespace {

constexpr std::string_view kConfigError = "Error reading config file";
constexpr std::string_view kAddError = "Error adding translation to ";

std::string Failure(std::string_view target, std::string_view reason) {
  return std::string(kAddError) + std::string(target) + ": " + std::string(reason);
}

// The files of one row and what each gets, with the language that names each in messages.
struct RowPlan {
  std::vector<functions::MemberTarget> targets;
  std::vector<std::string> languages;
};

// The row's targets, or the message that refuses it.
std::expected<RowPlan, std::string> PlanRow(std::string_view cells, std::string_view folder, std::string_view key) {
  auto languages = functions::ReadConfig("languages");
  if (!languages) return std::unexpected(std::string(kConfigError));
  const auto split = SplitAtTabs(cells);
  RowPlan plan;
  for (std::size_t i = 0; i < split.size() && i < languages->size(); ++i) plan.languages.push_back(TextForm((*languages)[i]));
  if (plan.languages.empty()) return plan;
  // A refused key or folder is refused for every file alike: the first names it.
  if (functions::HoldsNul(folder)) {
    return std::unexpected(Failure(plan.languages.front(), "the folder path holds a NUL character"));
  }
  for (const std::string& language : plan.languages) {
    if (functions::HoldsNul(language)) return std::unexpected(Failure(language, "the language code holds a NUL character"));
  }
  // A folder that cannot be listed has no files to find: each language is named by the file it
  // would have, whose opening then says what is wrong.
  const auto found = functions::ReadFolderLanguages(std::string(folder)).value_or(functions::FolderLanguages{});
  if (found.namespaced) {
    for (std::size_t i = 0; i < plan.languages.size(); ++i) {
      const auto subfolder = functions::FileOfLanguage(found.files, plan.languages[i]);
      const std::string at = std::string(folder) + "/" + subfolder.value_or(plan.languages[i]);
      auto cell = functions::CellOf(at, key);
      if (!cell) return std::unexpected(Failure(plan.languages[i], cell.error().text));
      plan.targets.push_back(functions::MemberTarget{std::move(cell->file), {{std::move(cell->path), std::string(split[i])}}});
    }
    return plan;
  }
  auto path = functions::TypedKeyPath(key, found.nested);
  if (!path) return std::unexpected(Failure(plan.languages.front(), path.error().text));
  for (const std::string& segment : *path) {
    if (auto refusal = functions::SegmentRefusal(segment)) return std::unexpected(Failure(plan.languages.front(), *refusal));
  }
  for (std::size_t i = 0; i < plan.languages.size(); ++i) {
    // A language the folder has no file for is named by the file it would have, which then
    // fails to open.
    const auto file = functions::FileOfLanguage(found.files, plan.languages[i]);
    plan.targets.push_back(functions::MemberTarget{
        std::string(folder) + "/" + file.value_or(plan.languages[i] + ".js"), {{*path, std::string(split[i])}}});
  }
  return plan;
}

std::expected<std::vector<functions::MemberTarget>, std::string> SingleTarget(std::string_view value,
                                                                               std::string_view path,
                                                                               std::string_view key) {
  if (functions::HoldsNul(path)) return std::unexpected(Failure(path, "the path holds a NUL character"));
  auto cell = functions::CellOf(std::string(path), key);
  if (!cell) return std::unexpected(Failure(path, cell.error().text));
  for (const std::string& segment : cell->path) {
    if (auto refusal = functions::SegmentRefusal(segment)) return std::unexpected(Failure(path, *refusal));
  }
  return std::vector<functions::MemberTarget>{
      functions::MemberTarget{std::move(cell->file), {{std::move(cell->path), std::string(value)}}}};
}

// A gap filled from the table was a gap when shown: a key there now was added meanwhile.
std::string FillRefusal(std::string_view path, std::string_view key, const types::Error& error) {
  return StaleOr(path, error, "it now holds " + std::string(key));
}

}  // namespace

WriteAnswer AddTranslationHandler(std::string_view cells, std::string_view folder, std::string_view key,
                                  functions::CheckedWrite* checked) {
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return {std::move(plan.error()), {}};
  auto changes = functions::AddMembers(plan->targets, checked);
  if (!changes) return {Failure(plan->languages[changes.error().index], changes.error().error.text), {}};
  return {std::string(kTranslationsAdded), std::move(*changes)};
}

std::optional<std::string> CheckTranslation(std::string_view cells, std::string_view folder, std::string_view key,
                                            functions::CheckedWrite* checked) {
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return std::move(plan.error());
  if (auto result = functions::CheckMembers(plan->targets, checked); !result) {
    return Failure(plan->languages[result.error().index], result.error().error.text);
  }
  return std::nullopt;
}

TranslationQuestion AskTranslation(std::string_view cells, std::string_view folder, std::string_view key,
                                   functions::CheckedWrite* checked) {
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return {std::move(plan.error()), {}};
  if (auto result = functions::CheckMembers(plan->targets, checked); !result) {
    return {Failure(plan->languages[result.error().index], result.error().error.text), {}};
  }
  TranslationQuestion question;
  for (functions::MemberTarget& target : plan->targets) question.files.push_back(std::move(target.path));
  return question;
}

WriteAnswer AddSingleTranslationHandler(std::string_view value, std::string_view path, std::string_view key,
                                        functions::CheckedWrite* checked) {
  auto targets = SingleTarget(value, path, key);
  if (!targets) return {std::move(targets.error()), {}};
  auto changes = functions::AddMembers(*targets, checked);
  if (!changes) return {Failure(path, FillRefusal(path, key, changes.error().error)), {}};
  return {std::string(kTranslationsAdded), std::move(*changes)};
}

std::optional<std::string> CheckSingleTranslation(std::string_view value, std::string_view path, std::string_view key,
                                                  functions::CheckedWrite* checked) {
  auto targets = SingleTarget(value, path, key);
  if (!targets) return std::move(targets.error());
  if (auto result = functions::CheckMembers(*targets, checked); !result) {
    return Failure(path, FillRefusal(path, key, result.error().error));
  }
  return std::nullopt;
}

std::vector<std::string> TranslationFiles(std::string_view cells, std::string_view folder, std::string_view key) {
  std::vector<std::string> files;
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return files;
  for (functions::MemberTarget& target : plan->targets) files.push_back(std::move(target.path));
  return files;
}

std::vector<std::string> SingleTranslationFiles(std::string_view path, std::string_view key) {
  if (functions::HoldsNul(path)) return {};
  auto cell = functions::CellOf(std::string(path), key);
  if (!cell) return {};
  return {std::move(cell->file)};
}

}  // namespace ui
