#pragma once
// The folders that loaded lately, most recent first, kept across starts in one small file,
// with the source file chosen in each of them. Remembering is a convenience: a missing,
// unreadable or damaged file reads as no folders, and nothing that fails here stops a load.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "types/error.hpp"

namespace functions {

inline constexpr std::size_t kRecentFoldersKept = 10;

// $XDG_STATE_HOME/keldrane/recent.json; without an absolute XDG_STATE_HOME (unset, empty or
// relative, which the base directory rules say to ignore), under HOME's .local/state.
types::Result<std::string> RecentFoldersFile();

// The list and the source chosen in each of its folders that had one chosen.
struct RecentList {
  std::vector<std::string> folders;
  std::map<std::string, std::string> sources;  // folder → the source file's name
};

// The list with `folder` in front, as WithRecentFolder below, and `source` kept as its source;
// an empty `source` keeps the one remembered for it, if any. Sources of folders that fall off
// the list are forgotten with them.
RecentList WithRecentFolder(RecentList list, const std::string& folder, const std::string& source);

// The source remembered for `folder` in `file`, or "" when none is.
std::string RememberedSource(const std::string& file, const std::string& folder);

// The list with `folder` in front, any earlier place of it dropped, at most kRecentFoldersKept long.
std::vector<std::string> WithRecentFolder(std::vector<std::string> folders, const std::string& folder);

// The list without `folder`.
std::vector<std::string> WithoutFolder(std::vector<std::string> folders, const std::string& folder);

// The file's text: {"folders":["/newest","/older"],"sources":{"/older":"de_DE.js"}}, the
// sources only when some folder has one, so that a list without them is written as it always
// was. Folders and sources whose bytes are not UTF-8 are left out, as JSON could only carry
// them altered.
std::string RecentListText(const RecentList& list);
std::string RecentFoldersText(const std::vector<std::string>& folders);

// What a text holds: the folders of the form above that are absolute paths, duplicates and
// any beyond kRecentFoldersKept dropped, and the sources of those folders that are file names.
// A text without "sources", as earlier versions wrote it, is a list without sources; anything
// else reads as an empty list.
RecentList ParseRecentList(std::string_view text);
std::vector<std::string> ParseRecentFolders(std::string_view text);

// What `file` holds, or an empty list when it cannot be read.
RecentList ReadRecentList(const std::string& file);
std::vector<std::string> ReadRecentFolders(const std::string& file);

// `list` written to `file` atomically, its missing folders created (0700) first.
types::Result<> WriteRecentList(const std::string& file, const RecentList& list);
// The same for `folders`, keeping the sources `file` already holds for those of them it lists.
types::Result<> WriteRecentFolders(const std::string& file, const std::vector<std::string>& folders);

// Puts `folder` in front of the list in `file`, with `source` as its source unless "" (as
// WithRecentFolder). A file that already holds the very text this would write is left as it is:
// a load of the folder in front, the usual case, then costs no synced write.
types::Result<> RememberRecentFolder(const std::string& file, const std::string& folder, const std::string& source);

// Remembers loaded folders (RememberRecentFolder) on a thread of its own, in the order they are
// handed over, so that a load's answer does not wait for the synced write of the list. Whoever
// reads or writes the list otherwise calls Settle first, and so finds it as if each write had
// been made before its load answered.
class RecentFoldersKeeper {
 public:
  // Each write holds `list_mutex`, which others that change the list hold too; `failed` is told
  // of a write that fails, on the keeper's thread.
  RecentFoldersKeeper(std::mutex& list_mutex, std::function<void(const types::Error&)> failed)
      : list_mutex_(list_mutex), failed_(std::move(failed)) {}
  RecentFoldersKeeper(const RecentFoldersKeeper&) = delete;
  RecentFoldersKeeper& operator=(const RecentFoldersKeeper&) = delete;
  // Finishes the writes handed over.
  ~RecentFoldersKeeper();

  void Remember(std::string file, std::string folder, std::string source);
  // Returns once every write handed over before has been made (or has failed).
  void Settle();

 private:
  struct Pending {
    std::string file;
    std::string folder;
    std::string source;
  };
  void Write(std::stop_token stop);

  std::mutex& list_mutex_;
  const std::function<void(const types::Error&)> failed_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Pending> pending_;
  bool writing_ = false;
  // Started by the first write; declared last, so that it is joined before the rest goes.
  std::jthread writer_;
};

}  // namespace functions
