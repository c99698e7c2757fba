#include "functions/translations.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "functions/atomic_write.hpp"
#include "functions/file_lock.hpp"
#include "functions/lines.hpp"
#include "functions/read_all.hpp"
#include "functions/translation_line.hpp"
#include "functions/unique_fd.hpp"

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
  // Held from the read to the rename, so that a second writer reads what the first wrote.
  FileLock lock(*resolved);

  // Non-blocking, so that a pipe left where a language file should be cannot stall us.
  UniqueFd source(::open(resolved->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!source.valid()) return std::unexpected(Error::System("open", path, errno));
  struct stat st {};
  if (::fstat(source.get(), &st) != 0) return std::unexpected(Error::System("stat", path, errno));
  if (S_ISDIR(st.st_mode)) return std::unexpected(Error::System("read", path, EISDIR));
  if (!S_ISREG(st.st_mode)) return std::unexpected(Error::Plain("read " + path + ": not a regular file"));

  auto bytes = ReadAll(path, source.get());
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
  return ReplaceFile(path, *resolved, content, 0666);
}

}  // namespace functions
