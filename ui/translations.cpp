#include "ui/translations.hpp"

#include <set>
#include <vector>

#include "functions/add_members.hpp"
#include "functions/checksum.hpp"
#include "functions/configuration.hpp"
#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"
#include "functions/language_file_leaves.hpp"
#include "functions/limits.hpp"
#include "functions/read_all.hpp"
#include "ui/folder_shape.hpp"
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

// The files of one row and what each gets, with the language that names each in messages, and
// what of the folder it was made from.
struct RowPlan {
  std::vector<functions::MemberTarget> targets;
  std::vector<std::string> languages;
  bool namespaced = false;
  std::vector<std::string> listed;
  std::string source;
  std::optional<functions::BytesSeen> source_seen;
};

// Whether the exported object of a plain file has a section among its members, told by the
// quick reading: the last member of a key written twice is the one that counts, as in the
// full reading.
class TopSections final : public functions::LeafSink {
 public:
  Next Object(std::string_view key) override {
    sections_.emplace(key);
    return Next::kSkip;
  }
  void Leave() override {}
  Next Text(std::string_view key, std::string_view) override {
    if (!sections_.empty()) sections_.erase(std::string(key));
    return Next::kDescend;
  }
  bool any() const { return !sections_.empty(); }

 private:
  std::set<std::string> sections_;
};

// The source's bytes, and whether it nests its keys as Nests tells of its reading: a plain
// source, the most of them, by the quick reading, which builds no tree of its every key.
struct SourceShape {
  std::optional<std::string> bytes;
  bool nested = false;
};
SourceShape ReadSourceShape(std::string_view folder, const std::string& name) {
  SourceShape shape;
  if (name.empty()) return shape;
  auto bytes = functions::ReadRegularFile(std::string(folder) + "/" + name, functions::kMaxLanguageFileBytes);
  if (!bytes) return shape;
  shape.bytes = std::move(*bytes);
  const functions::FileSyntax syntax = functions::SyntaxOfPath(name);
  TopSections sections;
  if (functions::ReadPlainLeaves(*shape.bytes, syntax, sections, functions::PlainForms::kNamedToo) ==
      functions::PlainRead::kRead) {
    shape.nested = sections.any();
  } else {
    const auto file = functions::LanguageFile::Read(*shape.bytes, syntax);
    shape.nested = file && Nests(*file);
  }
  return shape;
}

// The configured languages the row's cells go to, in order.
std::expected<std::vector<std::string>, std::string> RowLanguages(std::string_view cells) {
  auto configured = functions::ReadConfig("languages");
  if (!configured) return std::unexpected(std::string(kConfigError));
  const std::size_t count = SplitAtTabs(cells).size();
  std::vector<std::string> languages;
  for (std::size_t i = 0; i < count && i < configured->size(); ++i) languages.push_back(TextForm((*configured)[i]));
  return languages;
}

// Everything a row's plan is made of in a folder of language files, as one number: the request,
// the languages, and the folder's listing and source.
std::uint64_t RowDigest(std::string_view cells, std::string_view folder, std::string_view key,
                        const std::vector<std::string>& languages, const std::vector<std::string>& listed,
                        std::string_view source, const std::optional<functions::BytesSeen>& source_seen) {
  std::string text = "row";
  for (const std::string_view part : {cells, folder, key}) {
    text.append(std::to_string(part.size())).push_back(':');
    text.append(part);
  }
  for (const std::string& language : languages) text.append(language).push_back('\0');
  text.push_back('\1');
  AppendShape(text, listed, source, source_seen);
  return functions::Checksum(text);
}

// The row's targets, or the message that refuses it.
std::expected<RowPlan, std::string> PlanRow(std::string_view cells, std::string_view folder, std::string_view key) {
  auto languages = RowLanguages(cells);
  if (!languages) return std::unexpected(std::move(languages.error()));
  const auto split = SplitAtTabs(cells);
  RowPlan plan;
  plan.languages = std::move(*languages);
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
  FolderListing listing = ListLanguages(folder);
  if (!listing.found.namespaced) {
    const SourceShape source = ReadSourceShape(folder, listing.source);
    listing.found.nested = source.nested;
    if (source.bytes) plan.source_seen = functions::SeenOf(*source.bytes);
    plan.listed = std::move(listing.listed);
    plan.source = std::move(listing.source);
  }
  const functions::FolderLanguages& found = listing.found;
  plan.namespaced = found.namespaced;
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
  // Where the question kept the whole change, and the folder still holds what its plan was made
  // from, the plan is not made again.
  if (checked != nullptr) {
    if (auto languages = RowLanguages(cells); languages && !languages->empty()) {
      const FolderListing listing = ListLanguages(folder);
      if (!listing.found.namespaced && !listing.listed.empty()) {
        const std::uint64_t digest = RowDigest(cells, folder, key, *languages, listing.listed, listing.source,
                                               SourceSeenNow(folder, listing.source));
        if (auto outcome = functions::WriteChecked(*checked, digest)) {
          if (!outcome->changes) {
            const functions::SetFailure& failure = outcome->changes.error();
            return {Failure(outcome->labels[failure.index], failure.error.text), {}};
          }
          return {std::string(kTranslationsAdded), std::move(*outcome->changes)};
        }
      }
    }
  }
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
  // The write finds a folder of language files as the plan found it by its listing and source
  // alone; a namespaced one it plans again.
  const auto result =
      checked != nullptr && !plan->namespaced && !plan->listed.empty()
          ? functions::CheckMembers(plan->targets, *checked,
                                    RowDigest(cells, folder, key, plan->languages, plan->listed, plan->source,
                                              plan->source_seen),
                                    plan->languages)
          : functions::CheckMembers(plan->targets, checked);
  if (!result) return {Failure(plan->languages[result.error().index], result.error().error.text), {}};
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
