#include "shell/gtk/folder_watches.hpp"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace shell::gtk {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether the application quits.
constexpr int kSliceMs = 200;
// However busy the folder stays, an answer comes this long after its first change.
constexpr auto kLongestBurst = std::chrono::seconds(2);
// No IN_CLOSE_WRITE: every write of content is an IN_MODIFY already, and a file opened for
// writing and closed unchanged (as a lock taken to read it under, by this program or another)
// is no change.
constexpr std::uint32_t kMask = IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_DELETE_SELF | IN_MOVE_SELF;

class Inotify {
 public:
  Inotify() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~Inotify() {
    if (fd_ >= 0) ::close(fd_);
  }
  Inotify(const Inotify&) = delete;
  Inotify& operator=(const Inotify&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string Failure(const std::string& folder, int error) { return "watch " + folder + ": " + std::strerror(error); }

// The folders directly in `folder`, where a language keeps its namespace files.
std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] == '.' || entry->d_type != DT_DIR) continue;
      names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  return names;
}

}  // namespace

// One folder's inotify instance and its watches, with the names its watches start with.
class FolderWatches::Watch {
 public:
  static std::expected<std::shared_ptr<Watch>, std::string> Start(const std::string& folder) {
    auto watch = std::make_shared<Watch>();
    if (watch->inotify.fd() < 0) return std::unexpected(Failure(folder, errno));
    const int top = ::inotify_add_watch(watch->inotify.fd(), folder.c_str(), kMask | IN_ONLYDIR);
    if (top < 0) return std::unexpected(Failure(folder, errno));
    watch->prefixes[top] = "";
    for (const std::string& name : Subfolders(folder)) {
      const int sub = ::inotify_add_watch(watch->inotify.fd(), (folder + "/" + name).c_str(), kMask | IN_ONLYDIR);
      if (sub >= 0) watch->prefixes[sub] = name + "/";
    }
    return watch;
  }

  Inotify inotify;
  std::map<int, std::string> prefixes;  // watch → how its names start
  std::mutex turn;                      // one wait at a time reads the queue
};

FolderWatches::FolderWatches() = default;
FolderWatches::~FolderWatches() = default;

std::expected<std::vector<std::string>, std::string> FolderWatches::Wait(const std::string& folder,
                                                                         const FolderWatchOptions& options) {
  std::shared_ptr<Watch> watch;
  {
    std::lock_guard lock(mutex_);
    auto& kept = watches_[folder];
    if (!kept) {
      auto started = Watch::Start(folder);
      if (!started) {
        watches_.erase(folder);
        return std::unexpected(started.error());
      }
      kept = std::move(*started);
    }
    watch = kept;
  }
  std::lock_guard turn(watch->turn);
  const Inotify& inotify = watch->inotify;
  const std::map<int, std::string>& prefixes = watch->prefixes;

  std::set<std::string> changed;
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
  std::optional<Clock::time_point> first, last;
  alignas(inotify_event) char buffer[16384];
  while (!closed_) {
    const auto now = Clock::now();
    if (first && (now - *last >= std::chrono::milliseconds(options.quiet_ms) || now - *first >= kLongestBurst)) break;
    if (!first && now >= deadline) break;
    pollfd watched{inotify.fd(), POLLIN, 0};
    const int waited = ::poll(&watched, 1, first ? std::min(kSliceMs, options.quiet_ms) : kSliceMs);
    if (waited < 0 && errno != EINTR) return std::unexpected(Failure(folder, errno));
    if (waited <= 0) continue;
    for (;;) {
      const ssize_t got = ::read(inotify.fd(), buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_IGNORED) continue;
        const auto prefix = prefixes.find(event->wd);
        if (prefix == prefixes.end()) continue;
        const bool self = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0;
        if (self) {
          // The folder itself (or one in it) went: "" for the folder, its name for one in it.
          changed.insert(prefix->second.empty() ? "" : prefix->second.substr(0, prefix->second.size() - 1));
        } else if (event->len > 0) {
          changed.insert(prefix->second + event->name);
        }
      }
      last = Clock::now();
      if (!first) first = last;
    }
  }
  if (closed_) return std::vector<std::string>{};
  if (changed.contains("")) {
    std::lock_guard lock(mutex_);
    watches_.erase(folder);
  }
  return std::vector<std::string>(changed.begin(), changed.end());
}

}  // namespace shell::gtk
