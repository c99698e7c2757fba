#include "functions/write_journal.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "functions/atomic_write.hpp"
#include "functions/limits.hpp"
#include "functions/new_file.hpp"
#include "functions/paths.hpp"
#include "functions/read_all.hpp"
#include "functions/temporary_names.hpp"
#include "functions/write_all.hpp"

namespace functions {
namespace {

using types::Error;
using Json = nlohmann::json;

constexpr const char* kManifest = "manifest.json";
constexpr const char* kNew = "new";
constexpr const char* kCommitted = "committed";
// The manifest's form: one that names staged content. A manifest without a version keeps every
// file's new bytes in `new`.
constexpr int kManifestVersion = 2;

std::string OldName(std::size_t index) { return "old-" + std::to_string(index); }

// A new file of `bytes`, on disk before this returns.
types::Result<> WriteSynced(const std::string& path, std::string_view bytes) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.valid()) return std::unexpected(Error::System("journal", path, errno));
  if (auto written = WriteAll(path, fd.get(), bytes); !written) return written;
  if (::fsync(fd.get()) != 0) return std::unexpected(Error::System("sync", path, errno));
  if (fd.Close() != 0) return std::unexpected(Error::System("close", path, errno));
  return {};
}

types::Result<> SyncOpenFolder(const std::string& path, int fd) {
  if (::fsync(fd) != 0) return std::unexpected(Error::System("sync", path, errno));
  return {};
}

// `root`, open and locked: shared while a writer makes its folder, alone while recovery looks,
// so that recovery never finds a folder whose writer has not locked it yet.
types::Result<UniqueFd> LockRoot(const std::string& root, int how) {
  UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(Error::System("journal", root, errno));
  while (::flock(fd.get(), how) != 0) {
    if (errno != EINTR) return std::unexpected(Error::System("journal", root, errno));
  }
  return fd;
}

// A fresh journal folder under `root`, open and locked.
types::Result<std::pair<UniqueFd, std::string>> MakeFolder(const std::string& root) {
  if (auto made = MakeParentFolders(root + "/x"); !made) return std::unexpected(made.error());
  auto root_lock = LockRoot(root, LOCK_SH);
  if (!root_lock) return std::unexpected(root_lock.error());
  std::string pattern = root + "/write-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(Error::System("journal", root, errno));
  UniqueFd fd(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::flock(fd.get(), LOCK_EX) != 0) {
    const int error = errno;
    ::rmdir(pattern.c_str());
    return std::unexpected(Error::System("journal", pattern, error));
  }
  return std::pair{std::move(fd), pattern};
}

void RemoveFolder(const std::string& folder) {
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
      }
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// ---- recovery ----

struct FileIntent {
  std::string path;
  std::string shown;
  std::size_t old_size = 0;
  std::uint64_t old_sum = 0;
  std::size_t new_offset = 0;
  std::size_t new_size = 0;
  std::uint64_t new_sum = 0;
  std::string staged;  // the new content beside the file, or empty: its new bytes are in `new`
};

// Whether `staged` names new content of ours beside `path`: a manifest that named any other
// file would have recovery rename or remove a file that is not ours.
bool StagedBeside(const std::string& staged, const std::string& path) {
  return DirName(staged) == DirName(path) && IsTemporaryNameOf(BaseName(staged), BaseName(path));
}

std::optional<std::vector<FileIntent>> ReadManifest(const std::string& folder) {
  auto text = ReadRegularFile(folder + "/" + kManifest, std::size_t{16} << 20);
  if (!text) return std::nullopt;
  const Json manifest = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!manifest.is_object() || !manifest.contains("files") || !manifest["files"].is_array()) return std::nullopt;
  std::vector<FileIntent> files;
  try {
    for (const Json& file : manifest["files"]) {
      FileIntent intent{file.at("path").get<std::string>(), file.at("shown").get<std::string>(),
                        file.at("old_size").get<std::size_t>(), file.at("old_sum").get<std::uint64_t>(),
                        0, file.at("new_size").get<std::size_t>(), file.at("new_sum").get<std::uint64_t>(), {}};
      if (file.contains("staged")) {
        intent.staged = file.at("staged").get<std::string>();
      } else {
        intent.new_offset = file.at("new_offset").get<std::size_t>();
      }
      files.push_back(std::move(intent));
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return files;
}

bool Holds(std::string_view bytes, std::size_t size, std::uint64_t sum) {
  return bytes.size() == size && Checksum(bytes) == sum;
}

// Whether `bytes` is what a rewrite in place from `old_bytes` to `new_bytes` may leave when cut
// short: every byte the new one or the old one at its place, the length between the two.
bool TornBetween(std::string_view bytes, std::string_view old_bytes, std::string_view new_bytes) {
  const std::size_t shorter = std::min(old_bytes.size(), new_bytes.size());
  const std::size_t longer = std::max(old_bytes.size(), new_bytes.size());
  if (bytes.size() < shorter || bytes.size() > longer) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool as_new = i < new_bytes.size() && bytes[i] == new_bytes[i];
    const bool as_old = i < old_bytes.size() && bytes[i] == old_bytes[i];
    if (!as_new && !as_old) return false;
  }
  return true;
}

// The old bytes of a file, where the journal kept them and they are whole.
std::optional<std::string> OldBytes(const std::string& folder, std::size_t index, const FileIntent& file) {
  auto bytes = ReadRegularFile(folder + "/" + OldName(index), kMaxLanguageFileBytes);
  if (bytes && Holds(*bytes, file.old_size, file.old_sum)) return std::move(*bytes);
  return std::nullopt;
}

enum class Settled { kAsWanted, kPutRight, kLeft };

// Puts right one file whose new content was staged beside it: renamed in for a committed write,
// else removed, the old bytes given back where the file took the new ones already.
Settled SettleStaged(const std::string& folder, std::size_t index, const FileIntent& file, const LockedFile& locked,
                     std::string_view bytes, bool committed, std::string& fault) {
  const bool is_new = Holds(bytes, file.new_size, file.new_sum);
  const bool is_old = Holds(bytes, file.old_size, file.old_sum);
  const bool ours = StagedBeside(file.staged, file.path);
  if (!ours) {
    fault = file.shown + ": the journal names no new content of ours beside it";
    return Settled::kLeft;
  }
  if (!committed) {
    ::unlink(file.staged.c_str());
    if (is_old) return Settled::kAsWanted;
    const auto old_bytes = is_new ? OldBytes(folder, index, file) : std::nullopt;
    if (!old_bytes) {
      fault = is_new ? file.shown + ": its old bytes were not kept" : file.shown + " has changed since; left as it is";
      return Settled::kLeft;
    }
    if (auto put = ReplaceContent(locked, *old_bytes); !put) {
      fault = put.error().text;
      return Settled::kLeft;
    }
    return Settled::kPutRight;
  }
  if (is_new) return Settled::kAsWanted;
  if (!is_old) {
    fault = file.shown + " has changed since; left as it is";
    return Settled::kLeft;
  }
  auto staged = ReadRegularFile(file.staged, kMaxLanguageFileBytes);
  if (!staged || !Holds(*staged, file.new_size, file.new_sum)) {
    fault = file.shown + ": its new content beside it is missing or damaged; left as it is";
    return Settled::kLeft;
  }
  // Under the file's lock, as a writer puts its new content in.
  if (::rename(file.staged.c_str(), file.path.c_str()) != 0) {
    fault = Error::System("rename", file.shown, errno).text;
    return Settled::kLeft;
  }
  SyncFolder(DirName(file.path));
  return Settled::kPutRight;
}

// Puts one file right: the new bytes for a committed write, else the old. `new_bytes` is
// unknown when the journal's copy is damaged, or when the new content was staged beside the
// file. Leaves a file that holds neither, nor a mix of the two that a rewrite in place cut
// short leaves, with why in `fault`.
Settled Settle(const std::string& folder, std::size_t index, const FileIntent& file,
               std::optional<std::string_view> new_bytes, bool committed, std::string& fault) {
  auto locked = LockedFile::Open(file.shown, file.path);
  if (!locked) {
    fault = locked.error().text;
    return Settled::kLeft;
  }
  auto bytes = ReadAll(file.shown, locked->fd(), kMaxLanguageFileBytes);
  if (!bytes) {
    fault = bytes.error().text;
    return Settled::kLeft;
  }
  if (!file.staged.empty()) return SettleStaged(folder, index, file, *locked, *bytes, committed, fault);
  const bool is_new = new_bytes && *bytes == *new_bytes;
  const bool is_old = Holds(*bytes, file.old_size, file.old_sum);
  if (committed ? is_new : is_old) return Settled::kAsWanted;

  const auto old_bytes = OldBytes(folder, index, file);
  const bool torn = old_bytes && new_bytes && TornBetween(*bytes, *old_bytes, *new_bytes);
  std::optional<std::string_view> wanted;
  if (committed && new_bytes && (is_old || torn)) wanted = *new_bytes;
  if (!committed && old_bytes && (is_new || torn)) wanted = *old_bytes;
  if (!wanted) {
    if (committed && !new_bytes) {
      fault = file.shown + ": the journal's copy of its new bytes is damaged";
    } else if (!committed && is_new) {
      fault = file.shown + ": its old bytes were not kept";
    } else {
      fault = file.shown + " has changed since; left as it is";
    }
    return Settled::kLeft;
  }
  if (auto put = ReplaceContent(*locked, *wanted); !put) {
    fault = put.error().text;
    return Settled::kLeft;
  }
  return Settled::kPutRight;
}

std::optional<Recovered> RecoverOne(const std::string& folder) {
  const auto files = ReadManifest(folder);
  if (!files) {
    // Its writer died before any file was touched.
    RemoveFolder(folder);
    return std::nullopt;
  }
  auto new_bytes = ReadRegularFile(folder + "/" + kNew, kNoReadLimit);
  Recovered recovered;
  recovered.finished = Exists(folder + "/" + kCommitted);
  recovered.count = files->size();
  bool whole = true;
  for (std::size_t i = 0; i < files->size(); ++i) {
    const FileIntent& file = (*files)[i];
    std::optional<std::string_view> wanted;
    if (file.staged.empty() && new_bytes && file.new_offset <= new_bytes->size() && file.new_size <= new_bytes->size() - file.new_offset) {
      wanted = std::string_view(*new_bytes).substr(file.new_offset, file.new_size);
      if (!Holds(*wanted, file.new_size, file.new_sum)) wanted.reset();
    }
    std::string fault;
    switch (Settle(folder, i, file, wanted, recovered.finished, fault)) {
      case Settled::kAsWanted:
        break;
      case Settled::kPutRight:
        recovered.files.push_back(file.shown);
        break;
      case Settled::kLeft:
        recovered.faults.push_back(std::move(fault));
        whole = false;
        break;
    }
  }
  if (whole) RemoveFolder(folder);
  return recovered;
}

}  // namespace

std::expected<WriteJournal, JournalFailure> WriteJournal::Begin(const std::string& root,
                                                               const std::vector<JournalFile>& files) {
  auto made = MakeFolder(root);
  if (!made) return std::unexpected(JournalFailure{0, std::move(made.error())});
  WriteJournal journal(std::move(made->first), std::move(made->second));
  const std::string& folder = journal.folder_;
  auto fail = [&](std::size_t index, Error error) {
    journal.Finish();
    return std::unexpected(JournalFailure{index, std::move(error)});
  };
  // A file that cannot hold a language file's bytes is named as that file's failure.
  auto as_file = [&](std::size_t index, const Error& error) {
    return Error::System("journal", files[index].shown, error.code);
  };

  Json manifest{{"version", kManifestVersion}, {"files", Json::array()}};
  const std::string new_path = folder + "/" + kNew;
  UniqueFd fd;  // `new`, made for the first file whose new bytes the journal keeps
  std::size_t offset = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const JournalFile& file = files[i];
    const BytesSeen before = file.before_seen ? *file.before_seen : SeenOf(file.before);
    const BytesSeen after = file.after_seen ? *file.after_seen : SeenOf(file.after);
    Json entry{{"path", file.path},          {"shown", file.shown},          {"old_size", before.size},
               {"old_sum", before.checksum}, {"new_size", after.size}, {"new_sum", after.checksum}};
    if (!file.staged.empty()) {
      entry["staged"] = file.staged;
    } else {
      if (!fd.valid()) {
        fd = UniqueFd(::open(new_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) return fail(0, Error::System("journal", new_path, errno));
      }
      entry["new_offset"] = offset;
      if (auto written = WriteAll(new_path, fd.get(), file.after); !written) return fail(i, as_file(i, written.error()));
      offset += file.after.size();
    }
    manifest["files"].push_back(std::move(entry));
    if (file.in_place) {
      if (auto kept = WriteSynced(folder + "/" + OldName(i), file.before); !kept) return fail(i, as_file(i, kept.error()));
    }
  }
  if (fd.valid() && (::fsync(fd.get()) != 0 || fd.Close() != 0)) return fail(0, Error::System("sync", new_path, errno));
  // The manifest last: a folder without one has not touched any file.
  const std::string text = manifest.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (auto written = WriteSynced(folder + "/" + kManifest, text); !written) return fail(0, written.error());
  if (auto synced = SyncOpenFolder(folder, journal.lock_.get()); !synced) return fail(0, synced.error());
  SyncFolder(root);
  return journal;
}

types::Result<> WriteJournal::Commit() {
  const std::string marker = folder_ + "/" + kCommitted;
  if (auto made = WriteSynced(marker, ""); !made) return made;
  return SyncOpenFolder(folder_, lock_.get());
}

types::Result<> WriteJournal::Abandon(const std::vector<std::pair<std::size_t, std::string_view>>& old_bytes) {
  for (const auto& [index, bytes] : old_bytes) {
    const std::string path = folder_ + "/" + OldName(index);
    ::unlink(path.c_str());
    if (auto kept = WriteSynced(path, bytes); !kept) return kept;
  }
  if (auto synced = SyncOpenFolder(folder_, lock_.get()); !synced) return synced;
  const std::string marker = folder_ + "/" + kCommitted;
  if (::unlink(marker.c_str()) != 0 && errno != ENOENT) return std::unexpected(Error::System("journal", marker, errno));
  return SyncOpenFolder(folder_, lock_.get());
}

void WriteJournal::Finish() {
  if (folder_.empty()) return;
  // The manifest first: whatever is left without it is taken for a write that never began.
  ::unlink((folder_ + "/" + kManifest).c_str());
  RemoveFolder(folder_);
  folder_.clear();
  lock_.reset();
}

types::Result<std::string> JournalRoot() {
  auto state = StateFolder();
  if (!state) return std::unexpected(Error::Plain("journal: " + state.error().text));
  return JoinPath(*state, "journal");
}

std::vector<Recovered> RecoverWrites(const std::string& root) {
  // The folders of dead writers are locked under the root's lock, which is let go before any
  // language file is: a living writer may hold a file's lock while it waits for the root.
  std::vector<std::pair<UniqueFd, std::string>> dead;
  {
    auto root_lock = LockRoot(root, LOCK_EX);
    if (!root_lock) return {};
    if (DIR* dir = ::opendir(root.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, "write-", 6) != 0) continue;
        const std::string folder = root + "/" + entry->d_name;
        UniqueFd lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (lock.valid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) dead.emplace_back(std::move(lock), folder);
      }
      ::closedir(dir);
    }
  }
  std::sort(dead.begin(), dead.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<Recovered> done;
  for (const auto& [lock, folder] : dead) {
    if (auto recovered = RecoverOne(folder)) done.push_back(std::move(*recovered));
  }
  return done;
}

std::string RecoveredText(const Recovered& recovered) {
  std::string text = "an interrupted write of " + std::to_string(recovered.count) +
                     (recovered.count == 1 ? " file" : " files") + (recovered.finished ? " was finished" : " was taken back");
  if (recovered.files.empty()) {
    text += recovered.finished ? " (every file held its new bytes)" : " (no file had changed)";
  } else {
    text += " (put right: ";
    for (std::size_t i = 0; i < recovered.files.size(); ++i) text += (i ? ", " : "") + recovered.files[i];
    text += ")";
  }
  for (const std::string& fault : recovered.faults) text += "; left: " + fault;
  return text;
}

}  // namespace functions
