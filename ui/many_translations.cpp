#include "ui/many_translations.hpp"

#include <charconv>
#include <vector>

#include "functions/add_members.hpp"
#include "functions/checksum.hpp"
#include "functions/configuration.hpp"
#include "functions/member_write.hpp"
#include "functions/on_workers.hpp"
#include "ui/folder_shape.hpp"
#include "ui/text_form.hpp"
#include "ui/translations.hpp"

namespace ui {
namespace {

constexpr std::string_view kConfigError = "Error reading config file";

// The paste's new members, one target per language that gets any, and that language's code.
struct Plan {
  std::vector<functions::MemberTarget> targets;
  std::vector<std::string> codes;
};

std::expected<Plan, std::string> PlanPaste(std::string_view pasted, std::string_view folder) {
  auto preview = PreviewTranslationsHandler(pasted, folder);
  if (!preview) return std::unexpected(std::move(preview.error()));
  if (!preview->problems.empty()) return std::unexpected("Error adding translations: " + preview->problems.front());
  Plan plan;
  for (std::size_t c = 0; c < preview->languages.size(); ++c) {
    functions::MemberTarget target{std::string(folder) + "/" + preview->languages[c].file, {}};
    for (const PreviewRow& row : preview->rows) {
      if (!row.cells[c].empty) target.members.push_back({row.path, row.cells[c].text});
    }
    if (target.members.empty()) continue;
    plan.targets.push_back(std::move(target));
    plan.codes.push_back(preview->languages[c].code);
  }
  return plan;
}

std::string Failure(std::string_view code, std::string_view reason) {
  return "Error adding translations to " + std::string(code) + ": " + std::string(reason);
}

std::expected<std::vector<std::string>, std::string> ConfiguredCodes() {
  auto languages = functions::ReadConfig("languages");
  if (!languages) return std::unexpected(std::string(kConfigError));
  std::vector<std::string> codes;
  codes.reserve(languages->size());
  for (const auto& language : *languages) codes.push_back(TextForm(language));
  return codes;
}

// Everything a paste's plan is made of but the bytes of the files it changes, which the write
// finds again under its locks: the request, the configured languages, the folder's language
// files and its source's bytes. Equal digests, equal plans.
std::uint64_t PasteDigest(std::string_view pasted, std::string_view folder, const std::vector<std::string>& codes,
                          const PreviewReads& shape) {
  std::string text = "paste";
  const auto number = [&](std::uint64_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr).push_back('\0');
  };
  number(pasted.size());
  number(functions::Checksum(pasted));
  text.append(folder).push_back('\0');
  for (const std::string& code : codes) text.append(code).push_back('\1');
  text.push_back('\0');
  AppendShape(text, shape.listed, shape.source, shape.source_seen);
  return functions::Checksum(text);
}

// Every target's new content worked out from the bytes and readings the preview kept, for
// `checked`; nothing is kept when any file fails, and the write then works it out as it would
// without.
void KeepContents(const Preview& preview, PreviewReads& reads, std::string_view folder, std::uint64_t digest,
                  functions::CheckedWrite& checked) {
  std::vector<std::size_t> columns;  // the columns that get texts, in order
  for (std::size_t c = 0; c < preview.languages.size(); ++c) {
    for (const PreviewRow& row : preview.rows) {
      if (!row.cells[c].empty) {
        columns.push_back(c);
        break;
      }
    }
  }
  for (const std::size_t c : columns) {
    if (!reads.files[c]) return;
  }
  std::vector<types::Result<std::string>> results(columns.size(), std::string());
  functions::OnWorkers(columns.size(), [&](std::size_t k) {
    const std::size_t c = columns[k];
    std::vector<functions::PathValue> members;
    members.reserve(preview.rows.size());
    for (const PreviewRow& row : preview.rows) {
      if (!row.cells[c].empty) members.push_back({row.path, row.cells[c].text});
    }
    results[k] = functions::WithMembersAdded(reads.bytes[c], std::move(*reads.files[c]), members);
    reads.files[c].reset();
  });
  functions::CheckedWrite::Work work{digest, {}, {}};
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (!results[k]) return;
    const std::size_t c = columns[k];
    work.before.push_back(functions::SeenOf(reads.bytes[c]));
    work.contents.push_back(std::move(*results[k]));
    work.paths.push_back(std::string(folder) + "/" + preview.languages[c].file);
    work.labels.push_back(preview.languages[c].code);
  }
  checked.Keep(std::move(work));
}

}  // namespace

std::expected<Preview, std::string> PreviewTranslationsHandler(std::string_view pasted, std::string_view folder) {
  auto codes = ConfiguredCodes();
  if (!codes) return std::unexpected(std::move(codes.error()));
  return BuildPreview(pasted, folder, *codes);
}

PasteQuestion AskTranslations(std::string_view pasted, std::string_view folder, functions::CheckedWrite* checked) {
  auto codes = ConfiguredCodes();
  if (!codes) return {std::move(codes.error()), {}};
  PreviewReads reads;
  const Preview preview = BuildPreview(pasted, folder, *codes, checked != nullptr ? &reads : nullptr);
  if (!preview.problems.empty()) return {"Error adding translations: " + preview.problems.front(), {}};
  PasteQuestion question;
  for (std::size_t c = 0; c < preview.languages.size(); ++c) {
    for (const PreviewRow& row : preview.rows) {
      if (!row.cells[c].empty) {
        question.files.push_back(std::string(folder) + "/" + preview.languages[c].file);
        break;
      }
    }
  }
  if (checked != nullptr) KeepContents(preview, reads, folder, PasteDigest(pasted, folder, *codes, reads), *checked);
  return question;
}

WriteAnswer AddTranslationsHandler(std::string_view pasted, std::string_view folder, functions::CheckedWrite* checked) {
  if (checked != nullptr) {
    if (auto codes = ConfiguredCodes()) {
      const std::uint64_t digest = PasteDigest(pasted, folder, *codes, FolderShapeNow(folder));
      if (auto outcome = functions::WriteChecked(*checked, digest)) {
        if (!outcome->changes) {
          const functions::SetFailure& failure = outcome->changes.error();
          return {Failure(outcome->labels[failure.index], failure.error.text), {}};
        }
        return {std::string(kTranslationsAdded), std::move(*outcome->changes)};
      }
    }
  }
  auto plan = PlanPaste(pasted, folder);
  if (!plan) return {std::move(plan.error()), {}};
  auto changes = functions::AddMembers(plan->targets);
  if (!changes) return {Failure(plan->codes[changes.error().index], changes.error().error.text), {}};
  return {std::string(kTranslationsAdded), std::move(*changes)};
}

std::optional<std::string> CheckTranslations(std::string_view pasted, std::string_view folder) {
  auto plan = PlanPaste(pasted, folder);
  if (!plan) return std::move(plan.error());
  return std::nullopt;
}

std::vector<std::string> TranslationsFiles(std::string_view pasted, std::string_view folder) {
  std::vector<std::string> files;
  auto plan = PlanPaste(pasted, folder);
  if (!plan) return files;
  for (functions::MemberTarget& target : plan->targets) files.push_back(std::move(target.path));
  return files;
}

}  // namespace ui
