#include "ui/folder_shape.hpp"

#include <charconv>

#include "functions/key_rules.hpp"
#include "functions/language_names.hpp"
#include "functions/limits.hpp"
#include "functions/namespaces.hpp"
#include "functions/read_all.hpp"

namespace ui {

FolderListing ListLanguages(std::string_view folder) {
  FolderListing listing;
  if (functions::HoldsNul(folder)) return listing;
  auto entries = functions::ReadFolderEntries(std::string(folder));
  if (!entries) return listing;
  if (auto folders = functions::LanguageFolders(std::string(folder), *entries); !folders.empty()) {
    listing.found.namespaced = true;
    for (const functions::LanguageFileName& language : folders) listing.found.files.emplace(language.code, language.name);
    return listing;
  }
  for (const functions::LanguageFileName& language : entries->languages) {
    listing.found.files.emplace(language.code, language.name);
    listing.listed.push_back(language.name);
  }
  if (const auto source = functions::DefaultSource(entries->languages)) listing.source = entries->languages[*source].name;
  return listing;
}

SourceRead ReadSource(std::string_view folder, const std::string& name) {
  SourceRead source;
  if (name.empty()) return source;
  auto bytes = functions::ReadRegularFile(std::string(folder) + "/" + name, functions::kMaxLanguageFileBytes);
  if (!bytes) return source;
  source.bytes = std::move(*bytes);
  if (auto file = functions::LanguageFile::Read(*source.bytes, functions::SyntaxOfPath(name))) {
    source.file = std::move(*file);
  }
  return source;
}

bool Nests(const functions::LanguageFile& source) {
  for (const functions::Member& member : source.root().members) {
    if (member.value->kind == functions::ValueKind::kObject) return true;
  }
  return false;
}

void AppendShape(std::string& text, const std::vector<std::string>& listed, std::string_view source,
                 const std::optional<functions::BytesSeen>& source_seen) {
  const auto number = [&](std::uint64_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr).push_back('\0');
  };
  number(listed.size());
  for (const std::string& name : listed) text.append(name).push_back('\0');
  text.append(source).push_back('\0');
  if (source_seen) {
    number(source_seen->size);
    number(source_seen->checksum);
  } else {
    text.push_back('-');
  }
}

std::optional<functions::BytesSeen> SourceSeenNow(std::string_view folder, const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto bytes = functions::ReadRegularFile(std::string(folder) + "/" + name, functions::kMaxLanguageFileBytes);
  if (!bytes) return std::nullopt;
  return functions::SeenOf(*bytes);
}

}  // namespace ui
