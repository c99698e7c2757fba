// The checks of a translation against its source text: whatever the two texts, a finding comes
// once per kind, in the fixed order of kinds, with a reason; an empty translation is that alone;
// and a text checked against itself in a variant of its own language has nothing wrong but,
// when it is an ICU message, a plural form the language needs and the text itself lacks.
#include <algorithm>
#include <array>
#include <vector>

#include "functions/translation_checks.hpp"
#include "fuzz/check.hpp"

namespace {

// Languages with plural rules of every shape: one form, two, four, six, and the source's own.
constexpr std::array<std::string_view, 6> kLanguages = {"ja", "de_DE", "pl_PL", "ar", "fr-CA", "en_GB"};

void CheckFindings(const std::vector<functions::Finding>& findings) {
  std::size_t place = 0;
  for (const functions::Finding& finding : findings) {
    FUZZ_CHECK(!finding.reason.empty());
    const auto kind = std::ranges::find(functions::kFindingKinds, finding.kind);
    FUZZ_CHECK(kind != functions::kFindingKinds.end());
    const auto at = static_cast<std::size_t>(kind - functions::kFindingKinds.begin());
    FUZZ_CHECK(&finding == &findings.front() || at > place);
    place = at;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view language = kLanguages[data[0] % kLanguages.size()];
  // The source, a NUL, then the translation.
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  const std::size_t split = std::min(text.find('\0'), text.size());
  const std::string_view source_text = text.substr(0, split);
  const std::string_view translation = split < text.size() ? text.substr(split + 1) : std::string_view{};

  const functions::SourceText source(source_text);
  const functions::TranslationChecker checker("en_US", language);
  std::vector<functions::Finding> findings;
  checker.Check(source, translation, findings);
  CheckFindings(findings);
  if (std::ranges::any_of(findings, [](const auto& f) { return f.kind == functions::FindingKind::kEmpty; })) {
    FUZZ_CHECK(findings.size() == 1);
  }

  findings.clear();
  functions::TranslationChecker("en_US", "en_GB").Check(source, source_text, findings);
  FUZZ_CHECK(findings.empty() || (findings.size() == 1 && findings[0].kind == functions::FindingKind::kIcu &&
                                  findings[0].reason.find(" plural lacks ") != std::string::npos));
  return 0;
}
