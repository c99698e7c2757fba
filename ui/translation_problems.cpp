#include "ui/translation_problems.hpp"

#include <vector>

#include "functions/language_names.hpp"
#include "functions/meant_marks.hpp"
#include "functions/translation_checks.hpp"
#include "functions/value_edit.hpp"
#include "ui/confirmation.hpp"
#include "ui/stale.hpp"

namespace ui {

std::expected<nlohmann::json, std::string> TranslationProblemsHandler(std::string_view path, std::string_view source,
                                                                      std::string_view key, std::string_view text) {
  const std::string folder = FolderOfColumn(path);
  const auto original = functions::ReadValueForEdit(folder + "/" + std::string(source), key);
  if (!original) return std::unexpected(original.error().text);
  nlohmann::json answer{{"problems", nlohmann::json::array()}, {"meant", false}};
  if (!original->editable) return answer;

  // A name that gives no code is a language of no known rules.
  const std::string code = functions::ColumnCodeOf(FileNameOf(path)).value_or("");
  std::vector<functions::Finding> findings;
  functions::TranslationChecker(functions::ColumnCodeOf(source).value_or(""), code)
      .Check(functions::SourceText(original->text), text, findings);
  // A marks file that cannot be read marks nothing; the table names it.
  const auto marks = functions::ReadMeantMarks(folder);
  for (functions::Finding& finding : findings) {
    if (finding.kind == functions::FindingKind::kIdentical && marks && marks->Identical(code, key)) {
      answer["meant"] = true;
      continue;
    }
    answer["problems"].push_back(
        {{"kind", functions::FindingKindName(finding.kind)}, {"reason", std::move(finding.reason)}});
  }
  return answer;
}

}  // namespace ui
