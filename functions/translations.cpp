#include "functions/translations.hpp"

#include <vector>

#include "functions/atomic_write.hpp"
#include "functions/file_lock.hpp"
#include "functions/limits.hpp"
#include "functions/lines.hpp"
#include "functions/read_all.hpp"
#include "functions/translation_line.hpp"

namespace functions {
namespace {

using types::Error;

constexpr std::string_view kWhiteSpace = " \t\r\v\f";

// New members go right after the first line, so that line must be the one that opens the
// exported object; anything else would put the member outside it.
bool OpensObject(std::string_view first_line) {
  const auto last = first_line.find_last_not_of(kWhiteSpace);
  return last != std::string_view::npos && first_line[last] == '{';
}

}  // namespace

types::Result<> AddTranslation(std::string_view value, const std::string& path, std::string_view key) {
  auto resolved = ResolveTarget(path);
  if (!resolved) return std::unexpected(resolved.error());
  // Held from the read to the replacement, so that a second writer, in this process or
  // another, through this name or another, reads what the first wrote.
  auto file = LockedFile::Open(path, *resolved);
  if (!file) return std::unexpected(file.error());

  auto bytes = ReadAll(path, file->fd(), kMaxLanguageFileBytes);
  if (!bytes) return std::unexpected(bytes.error());
  std::vector<std::string> lines;
  if (!SplitLines(*bytes, lines)) {
    return std::unexpected(Error::Plain("read " + path + ": line longer than 65535 bytes"));
  }
  if (lines.empty()) return std::unexpected(Error::Plain("read " + path + ": file is empty"));
  if (!OpensObject(lines.front())) {
    return std::unexpected(Error::Plain("insert " + path + ": first line does not end with {"));
  }

  const std::string member = TranslationLine(key, value);
  std::string content;
  content.reserve(bytes->size() + member.size() + lines.size() + 1);
  content.append(lines.front()).push_back('\n');
  content.append(member).push_back('\n');
  for (std::size_t i = 1; i < lines.size(); ++i) content.append(lines[i]).push_back('\n');
  return ReplaceContent(*file, content);
}

}  // namespace functions
