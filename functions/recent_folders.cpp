/*
 * Turns the list of recent folders into JSON text and back, and changes it by reading the whole
 * file, editing the list in memory and replacing the file. The same filters run on both ways:
 * sources must be plain file names and belong to a listed folder. A text that can't be read or
 * parsed becomes an empty list, so the next write starts afresh. The keeper queues such changes
 * for one thread; its own mutex guards the queue, while the list mutex guards the file.
 */
#include "functions/recent_folders.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "functions/atomic_write.hpp"
#include "functions/paths.hpp"
#include "functions/read_all.hpp"
#include "types/bounded_json.hpp"
#include "types/json_string.hpp"
#include "types/utf8.hpp"

namespace functions {
namespace {

// Ten paths of the longest kind, escaped, fit many times over; anything larger is not ours.
constexpr std::size_t kMaxRecentFileBytes = std::size_t{1} << 20;
// {"folders":[...],"sources":{...}}: an object holding a list and an object.
constexpr std::size_t kRecentFileDepth = 2;

// Steps from sequence to sequence; a length of 0 means that none starts at this byte, and would
// also keep the loop from advancing. Empty input passes.
bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = types::Utf8SequenceLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// A source is a file of the folder: a name, not a path.
bool IsFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos && IsUtf8(name);
}

// Only the listed folders keep their sources.
void DropUnlistedSources(RecentList& list) {
  std::erase_if(list.sources, [&](const auto& entry) { return std::ranges::find(list.folders, entry.first) == list.folders.end(); });
}

}  // namespace

types::Result<std::string> RecentFoldersFile() {
  auto state = StateFolder();
  if (!state) return std::unexpected(state.error());
  return JoinPath(*state, "recent.json");
}

// Removing comes before inserting and cutting: with ten listed, a folder already among them goes
// 10, 9, 10 and pushes nothing out, while a new one goes 10, 11, 10 and drops the last.
std::vector<std::string> WithRecentFolder(std::vector<std::string> folders, const std::string& folder) {
  folders = WithoutFolder(std::move(folders), folder);
  folders.insert(folders.begin(), folder);
  if (folders.size() > kRecentFoldersKept) folders.resize(kRecentFoldersKept);
  return folders;
}

std::vector<std::string> WithoutFolder(std::vector<std::string> folders, const std::string& folder) {
  std::erase(folders, folder);
  return folders;
}

RecentList WithRecentFolder(RecentList list, const std::string& folder, const std::string& source) {
  list.folders = WithRecentFolder(std::move(list.folders), folder);
  if (!source.empty()) list.sources[folder] = source;
  // Has to follow the cut of the folders, or the source of the one just pushed out would stay.
  DropUnlistedSources(list);
  return list;
}

std::string RememberedSource(const std::string& file, const std::string& folder) {
  auto list = ReadRecentList(file);
  const auto found = list.sources.find(folder);
  return found == list.sources.end() ? std::string() : std::move(found->second);
}

std::string RecentListText(const RecentList& list) {
  std::string text = "{\"folders\":[";
  bool first = true;
  for (const std::string& folder : list.folders) {
    if (!IsUtf8(folder)) continue;
    if (!first) text.push_back(',');
    // Cleared only once a folder is really written, so that a skipped first entry leaves no
    // leading comma.
    first = false;
    types::AppendJsonString(text, folder);
  }
  text.push_back(']');
  first = true;
  // The map runs in key order, so equal lists give equal text, which RememberRecentFolder relies
  // on when it compares.
  for (const auto& [folder, source] : list.sources) {
    if (!IsUtf8(folder) || !IsFileName(source)) continue;
    if (std::ranges::find(list.folders, folder) == list.folders.end()) continue;
    text.append(first ? ",\"sources\":{" : ",");
    first = false;
    types::AppendJsonString(text, folder);
    text.push_back(':');
    types::AppendJsonString(text, source);
  }
  // The object was opened by the first source written, so it is closed only if there was one.
  if (!first) text.push_back('}');
  text.append("}\n");
  return text;
}

std::string RecentFoldersText(const std::vector<std::string>& folders) {
  return RecentListText(RecentList{folders, {}});
}

RecentList ParseRecentList(std::string_view text) {
  const auto parsed = types::ParseBoundedJson(text, kRecentFileDepth);
  if (parsed.too_deep || !parsed.value.is_object()) return {};
  const auto listed = parsed.value.find("folders");
  if (listed == parsed.value.end() || !listed->is_array()) return {};
  RecentList list;
  for (const auto& entry : *listed) {
    // Counts the folders accepted, not the entries seen: skipped ones take no place among the ten.
    if (list.folders.size() == kRecentFoldersKept) break;
    if (!entry.is_string()) continue;
    const auto& folder = entry.get_ref<const std::string&>();
    if (!folder.starts_with('/') || std::ranges::find(list.folders, folder) != list.folders.end()) continue;
    list.folders.push_back(folder);
  }
  // Sources that are damaged are forgotten; the folders stay.
  const auto sources = parsed.value.find("sources");
  if (sources == parsed.value.end() || !sources->is_object()) return list;
  for (const auto& [folder, source] : sources->items()) {
    if (!source.is_string() || !IsFileName(source.get_ref<const std::string&>())) continue;
    list.sources.emplace(folder, source.get<std::string>());
  }
  DropUnlistedSources(list);
  return list;
}

std::vector<std::string> ParseRecentFolders(std::string_view text) { return ParseRecentList(text).folders; }

RecentList ReadRecentList(const std::string& file) {
  auto text = ReadRegularFile(file, kMaxRecentFileBytes);
  if (!text) return {};
  return ParseRecentList(*text);
}

std::vector<std::string> ReadRecentFolders(const std::string& file) { return ReadRecentList(file).folders; }

types::Result<> WriteRecentList(const std::string& file, const RecentList& list) {
  if (auto made = MakeParentFolders(file); !made) return made;
  return WriteOwnFileAtomically(file, RecentListText(list), 0600);
}

types::Result<> RememberRecentFolder(const std::string& file, const std::string& folder, const std::string& source) {
  const auto text = ReadRegularFile(file, kMaxRecentFileBytes);
  const RecentList list = WithRecentFolder(text ? ParseRecentList(*text) : RecentList{}, folder, source);
  // Compares the raw bytes, not the parsed lists, so a damaged file or one in another form is
  // still rewritten.
  if (text && *text == RecentListText(list)) return {};
  return WriteRecentList(file, list);
}

// Once the queue is empty, the jthread's own destructor requests the stop that ends Write's wait,
// then joins.
RecentFoldersKeeper::~RecentFoldersKeeper() { Settle(); }

void RecentFoldersKeeper::Remember(std::string file, std::string folder, std::string source) {
  std::lock_guard lock(mutex_);
  pending_.push_back({std::move(file), std::move(folder), std::move(source)});
  // The new thread first waits for the mutex held here, so it finds the entry already queued.
  if (!writer_.joinable()) writer_ = std::jthread([this](std::stop_token stop) { Write(stop); });
  changed_.notify_all();
}

// Must not be called with the list mutex held, nor from the failure callback: the write it waits
// for could then never finish.
void RecentFoldersKeeper::Settle() {
  std::unique_lock lock(mutex_);
  // An entry leaves the queue before it is written, so an empty queue alone does not mean that its
  // write is done.
  changed_.wait(lock, [&] { return pending_.empty() && !writing_; });
}

void RecentFoldersKeeper::Write(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // After a stop request the wait still returns true while entries are queued, so the loop ends
  // only on an empty queue.
  while (changed_.wait(lock, stop, [&] { return !pending_.empty(); })) {
    const Pending next = std::move(pending_.front());
    pending_.pop_front();
    writing_ = true;
    // Released during the write, so that Remember can queue more without waiting for the disk.
    lock.unlock();
    {
      std::lock_guard list_lock(list_mutex_);
      // The callback runs with the list mutex held, so it must not lock that mutex itself.
      if (auto written = RememberRecentFolder(next.file, next.folder, next.source); !written) failed_(written.error());
    }
    lock.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

types::Result<> WriteRecentFolders(const std::string& file, const std::vector<std::string>& folders) {
  // With sources on file for /a and /b, writing only /a keeps the first and drops the second.
  RecentList list{folders, ReadRecentList(file).sources};
  DropUnlistedSources(list);
  return WriteRecentList(file, list);
}

}  // namespace functions
