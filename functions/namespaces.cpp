#include "functions/namespaces.hpp"

#include <sys/stat.h>

#include "functions/entry_notes.hpp"
#include "functions/folder.hpp"
#include "functions/language_file.hpp"
#include "functions/temporary_names.hpp"

namespace functions {

std::vector<LanguageFileName> LanguageFolders(const std::string& folder, const FolderEntries& entries) {
  std::vector<LanguageFileName> folders;
  if (!entries.languages.empty()) return folders;
  for (const std::string& name : entries.others) {
    auto code = FolderLanguageCode(name);
    struct stat st {};
    if (!code || ::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    folders.push_back(LanguageFileName{name, std::move(*code)});
  }
  return folders;
}

namespace {

types::Result<NamespaceFileNames> ListNamespaceFiles(const std::string& language_folder, std::string_view shown,
                                                     std::vector<types::EntryNote>* notes) {
  std::vector<std::string> kept;
  auto entries = ListFolder(language_folder, notes != nullptr ? &kept : nullptr);
  if (!entries) return std::unexpected(std::move(entries.error()));
  NamespaceFileNames files;
  for (FolderEntry& entry : *entries) {
    if (!SyntaxOfName(entry.name)) continue;
    const std::string stem = entry.name.substr(0, entry.name.rfind('.'));
    if (stem.empty() || stem.starts_with('.')) continue;
    if (entry.is_folder) {
      if (notes != nullptr) {
        notes->push_back({std::string(shown) + "/" + entry.name, FolderEntryReason(language_folder + "/" + entry.name)});
      }
      continue;
    }
    files.try_emplace(stem, std::move(entry.name));
  }
  for (const std::string& copy : kept) {
    const std::string of = std::string(shown) + "/" + std::string(*SafetyCopyBase(copy));
    notes->push_back({std::string(shown) + "/" + copy, LeftoverReason(of), true});
  }
  return files;
}

}  // namespace

types::Result<NamespaceFileNames> NamespaceFiles(const std::string& language_folder) {
  return ListNamespaceFiles(language_folder, {}, nullptr);
}

types::Result<NamespaceFileNames> NamespaceFiles(const std::string& language_folder, std::string_view shown,
                                                 std::vector<types::EntryNote>& notes) {
  return ListNamespaceFiles(language_folder, shown, &notes);
}

std::optional<std::pair<std::string_view, std::string_view>> SplitNamespace(std::string_view key) {
  const auto at = key.find(kNamespaceSeparator);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  return std::pair{key.substr(0, at), key.substr(at + kNamespaceSeparator.size())};
}

}  // namespace functions
