#include "functions/add_translation.hpp"

#include "functions/atomic_write.hpp"
#include "functions/file_lock.hpp"
#include "functions/limits.hpp"
#include "functions/member_insert.hpp"
#include "functions/read_all.hpp"
#include "functions/translation_line.hpp"

namespace functions {
types::Result<> AddTranslation(std::string_view value, const std::string& path, std::string_view key) {
  auto resolved = ResolveTarget(path);
  if (!resolved) return std::unexpected(resolved.error());
  // Held from the read to the replacement, so that a second writer, in this process or
  // another, through this name or another, reads what the first wrote.
  auto file = LockedFile::Open(path, *resolved);
  if (!file) return std::unexpected(file.error());

  auto bytes = ReadAll(path, file->fd(), kMaxLanguageFileBytes);
  if (!bytes) return std::unexpected(bytes.error());
  const std::string member[] = {TranslationLine(key, value)};
  auto content = InsertMembers(path, *bytes, member);
  if (!content) return std::unexpected(content.error());
  return ReplaceContent(*file, *content);
}

}  // namespace functions
