#include "ui/translations.hpp"

#include <vector>

#include "functions/add_members.hpp"
#include "functions/configuration.hpp"
#include "functions/key_rules.hpp"
#include "ui/paste_rows.hpp"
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
  for (std::size_t i = 0; i < split.size() && i < languages->size(); ++i) {
    plan.languages.push_back(TextForm((*languages)[i]));
    plan.targets.push_back(functions::MemberTarget{std::string(folder) + "/" + plan.languages.back() + ".js",
                                                   {{std::string(key), std::string(split[i])}}});
  }
  if (plan.targets.empty()) return plan;
  // A refused key or folder is refused for every file alike: the first names it.
  if (auto refusal = functions::KeyRefusal(key)) return std::unexpected(Failure(plan.languages.front(), *refusal));
  if (functions::HoldsNul(folder)) {
    return std::unexpected(Failure(plan.languages.front(), "the folder path holds a NUL character"));
  }
  for (std::size_t i = 0; i < plan.targets.size(); ++i) {
    if (functions::HoldsNul(plan.languages[i])) {
      return std::unexpected(Failure(plan.languages[i], "the language code holds a NUL character"));
    }
  }
  return plan;
}

std::optional<std::string> SingleRefusal(std::string_view path, std::string_view key) {
  if (auto refusal = functions::KeyRefusal(key)) return Failure(path, *refusal);
  if (functions::HoldsNul(path)) return Failure(path, "the path holds a NUL character");
  return std::nullopt;
}

std::vector<functions::MemberTarget> SingleTarget(std::string_view value, std::string_view path, std::string_view key) {
  return {functions::MemberTarget{std::string(path), {{std::string(key), std::string(value)}}}};
}

}  // namespace

WriteAnswer AddTranslationHandler(std::string_view cells, std::string_view folder, std::string_view key) {
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return {std::move(plan.error()), {}};
  auto changes = functions::AddMembers(plan->targets);
  if (!changes) return {Failure(plan->languages[changes.error().index], changes.error().error.text), {}};
  return {std::string(kTranslationsAdded), std::move(*changes)};
}

std::optional<std::string> CheckTranslation(std::string_view cells, std::string_view folder, std::string_view key) {
  auto plan = PlanRow(cells, folder, key);
  if (!plan) return std::move(plan.error());
  if (auto checked = functions::CheckMembers(plan->targets); !checked) {
    return Failure(plan->languages[checked.error().index], checked.error().error.text);
  }
  return std::nullopt;
}

WriteAnswer AddSingleTranslationHandler(std::string_view value, std::string_view path, std::string_view key) {
  if (auto refusal = SingleRefusal(path, key)) return {std::move(*refusal), {}};
  auto changes = functions::AddMembers(SingleTarget(value, path, key));
  if (!changes) return {Failure(path, changes.error().error.text), {}};
  return {std::string(kTranslationsAdded), std::move(*changes)};
}

std::optional<std::string> CheckSingleTranslation(std::string_view value, std::string_view path, std::string_view key) {
  if (auto refusal = SingleRefusal(path, key)) return refusal;
  if (auto checked = functions::CheckMembers(SingleTarget(value, path, key)); !checked) {
    return Failure(path, checked.error().error.text);
  }
  return std::nullopt;
}

}  // namespace ui
