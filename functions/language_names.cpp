#include "functions/language_names.hpp"

#include <array>

#include "functions/language_file.hpp"

namespace functions {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool All(std::string_view part, bool (*is)(char)) {
  for (const char c : part) {
    if (!is(c)) return false;
  }
  return true;
}

// Letters in one case throughout, or, for a script, capitalised.
bool IsLetters(std::string_view part, bool capitalised_too) {
  if (All(part, IsLower) || All(part, IsUpper)) return true;
  return capitalised_too && IsUpper(part.front()) && All(part.substr(1), IsLower);
}

// A variant: 5 to 8 letters or digits ("formal", "valencia"); real projects also put one where
// the script goes ("uz-cyril-UZ").
bool IsVariant(std::string_view part) {
  // Letters in one case, as in every other part: "FoRmAl" is a word.
  const auto lower = [](char c) { return IsLower(c) || IsDigit(c); };
  const auto upper = [](char c) { return IsUpper(c) || IsDigit(c); };
  return part.size() >= 5 && part.size() <= 8 && (All(part, lower) || All(part, upper));
}

bool IsLanguageCode(std::string_view code) {
  std::array<std::string_view, 6> parts;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = code.find_first_of("_-", start);
    // More parts than a language, a script, a region and variants hold is no code.
    if (count == parts.size()) return false;
    parts[count++] = code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::size_t at = 0;
  const auto& language = parts[at++];
  if (language.size() < 2 || language.size() > 3 || !IsLetters(language, false)) return false;
  if (at < count && parts[at].size() == 4 && IsLetters(parts[at], true)) {
    ++at;  // the script
  } else if (at < count && IsVariant(parts[at]) && IsLetters(parts[at], false)) {
    ++at;  // a script written out
  }
  if (at < count) {
    const auto& region = parts[at];
    const bool letters = region.size() == 2 && IsLetters(region, false);
    const bool digits = region.size() == 3 && All(region, IsDigit);
    if (letters || digits) ++at;
  }
  while (at < count && IsVariant(parts[at])) ++at;
  return at == count;
}

// How well a language's code matches one that is wanted: exactly, as SameLanguageCode
// matches, or not.
enum class Match { kExact, kAlike, kNone };

Match MatchOf(std::string_view code, std::string_view wanted) {
  if (code == wanted) return Match::kExact;
  return SameLanguageCode(code, wanted) ? Match::kAlike : Match::kNone;
}

// The first language (in byte order of name, so that of en_US.js and en_US.json the .js
// file is taken, and always the same one) whose code matches `wanted` as `match` asks.
std::optional<std::size_t> FirstOf(const std::vector<LanguageFileName>& languages, std::string_view wanted,
                                   Match match) {
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (MatchOf(languages[i].code, wanted) == match) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> LanguageCodeOf(std::string_view name) {
  if (!SyntaxOfName(name)) return std::nullopt;
  const std::string_view code = name.substr(0, name.rfind('.'));
  if (!IsLanguageCode(code)) return std::nullopt;
  return code;
}

std::optional<std::string> FolderLanguageCode(std::string_view name) {
  // A code is a code whatever the file it names; ".json" only asks the name rule (and the code
  // found views the name made for it).
  const std::string as_file = std::string(name) + ".json";
  if (auto code = LanguageCodeOf(as_file)) return std::string(*code);
  return std::nullopt;
}

std::optional<std::string> ColumnCodeOf(std::string_view name) {
  if (auto code = LanguageCodeOf(name)) return std::string(*code);
  return FolderLanguageCode(name);
}

bool SameLanguageCode(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '-' ? '_' : Lower(a[i]);
    const char y = b[i] == '-' ? '_' : Lower(b[i]);
    if (x != y) return false;
  }
  return true;
}

FolderEntries SortEntries(std::vector<FolderEntry> entries) {
  FolderEntries sorted;
  for (FolderEntry& entry : entries) {
    const auto code = entry.is_folder ? std::nullopt : LanguageCodeOf(entry.name);
    if (code) {
      std::string owned_code(*code);
      sorted.languages.push_back(LanguageFileName{std::move(entry.name), std::move(owned_code)});
    } else {
      sorted.others.push_back(std::move(entry.name));
    }
  }
  return sorted;
}

types::Result<FolderEntries> ReadFolderEntries(const std::string& folder) {
  std::vector<std::string> kept_copies;
  auto entries = ListFolder(folder, &kept_copies);
  if (!entries) return std::unexpected(std::move(entries.error()));
  FolderEntries sorted = SortEntries(std::move(*entries));
  sorted.kept_copies = std::move(kept_copies);
  return sorted;
}

std::optional<std::size_t> DefaultSource(const std::vector<LanguageFileName>& languages) {
  for (const Match match : {Match::kExact, Match::kAlike}) {
    // en_US and en-US are alike, so the second round looks for en_US's other spellings once.
    for (const std::string_view code : {"en_US", "en-US", "en"}) {
      if (auto found = FirstOf(languages, code, match)) return found;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FindLanguage(const std::vector<LanguageFileName>& languages, std::string_view wanted) {
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].name == wanted) return i;
  }
  if (auto exact = FirstOf(languages, wanted, Match::kExact)) return exact;
  return FirstOf(languages, wanted, Match::kAlike);
}

types::Result<LanguageFiles> LanguageFilesOf(const std::string& folder) {
  auto entries = ReadFolderEntries(folder);
  if (!entries) return std::unexpected(std::move(entries.error()));
  LanguageFiles files;
  // In byte order of name: the first file of a code keeps it.
  for (LanguageFileName& language : entries->languages) files.try_emplace(std::move(language.code), std::move(language.name));
  return files;
}

std::optional<std::string> FileOfLanguage(const LanguageFiles& files, std::string_view code) {
  if (const auto exact = files.find(code); exact != files.end()) return exact->second;
  for (const auto& [other, name] : files) {
    if (SameLanguageCode(other, code)) return name;
  }
  return std::nullopt;
}

}  // namespace functions
