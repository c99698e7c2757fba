#include "functions/key_table_cache.hpp"

#include <ctime>

namespace functions {
namespace {

// Two changes within this long of each other may leave one modification time on some file
// systems (and any two within one tick of the kernel's coarse clock do); a file changed more
// recently than this is read whatever its stamp.
constexpr long long kSettledNs = 2'000'000'000;

}  // namespace

long long WallClockNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<FileStamp> SettledStampOf(const std::string& path, long long now_ns) {
  auto stamp = StampOf(path);
  if (!stamp || stamp->identity.modified_ns > now_ns - kSettledNs || stamp->changed_ns > now_ns - kSettledNs) {
    return std::nullopt;
  }
  return stamp;
}

std::optional<types::FileColumn> KeyTableCache::Find(const Context& context, const std::string& name,
                                                     const FileStamp& stamp) const {
  std::lock_guard lock(mutex_);
  if (!(context == context_)) return std::nullopt;
  const auto kept = columns_.find(name);
  if (kept == columns_.end() || !(kept->second.first == stamp)) return std::nullopt;
  return kept->second.second;
}

void KeyTableCache::Replace(Context context, std::map<std::string, std::pair<FileStamp, types::FileColumn>> columns) {
  std::lock_guard lock(mutex_);
  context_ = std::move(context);
  columns_ = std::move(columns);
}

}  // namespace functions
