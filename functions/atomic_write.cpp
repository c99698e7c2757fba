/*
 * Changes a file's content in two phases, staging and then committing. WriteFileAtomically
 * resolves the path, opens and locks the target, and passes it to StageContent, which writes and
 * syncs a new file carrying the old one's owner, mode and attributes, or prepares a rewrite in
 * place where a new file will not do. Both outcomes travel as a StagedContent, whose Way decides
 * what Commit does. A target that does not exist goes through CreateWhole instead, and the write
 * loop switches between the two routes when files appear or vanish meanwhile. The lock has to last
 * from staging until Commit returns.
 */
#include "functions/atomic_write.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "functions/extended_attributes.hpp"
#include "functions/in_place_write.hpp"
#include "functions/new_file.hpp"
#include "functions/paths.hpp"
#include "functions/temporary_names.hpp"
#include "functions/write_all.hpp"

namespace functions {

// Each default suits one of the two subclasses: Rewrites() is false for a rename, and the empty
// temporary name is right for a rewrite in place. A third way would have to check both.
class StagedContent::Way {
 public:
  virtual ~Way() = default;
  virtual types::Result<> Commit(NewFile::FolderSync sync) = 0;
  virtual bool Rewrites() const { return false; }
  virtual types::Result<std::string> NameTemporarily() { return std::string(); }
};

namespace {

using types::Error;

// A chain of 40 links still resolves; one more ends in ELOOP. The count is needed because lstat
// does not follow the last link, so the kernel never reports a loop here.
constexpr int kMaxLinks = 40;
// Bounds the alternation between opening and creating when other processes keep deleting and
// making the file.
constexpr int kMaxRounds = 10000;

// Denials by permission or a read-only mount. A full disk (ENOSPC) is not among them, so it ends
// the write rather than leading to a rewrite in place.
bool Refused(int code) { return code == EACCES || code == EPERM || code == EROFS; }

// A refusal that a rewrite in place may get round; any other failure is final.
bool CallsForInPlace(const Error& error) { return Refused(error.code) || error.code == ENOTSUP; }

types::Result<std::string> RealDir(const std::string& shown_path, const std::string& dir) {
  // With a null buffer realpath allocates the result itself, so it must go back through free, not
  // delete.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(dir.c_str(), nullptr), &std::free);
  if (!real) return std::unexpected(Error::System("open", shown_path, errno));
  return std::string(real.get());
}

// New content that a rename puts in place.
class ByRename final : public StagedContent::Way {
 public:
  explicit ByRename(NewFile file) : file_(std::move(file)) {}
  types::Result<> Commit(NewFile::FolderSync sync) override { return file_.Publish(/*replace=*/true, sync); }
  types::Result<std::string> NameTemporarily() override {
    if (auto named = file_.NameTemporarily(); !named) return std::unexpected(named.error());
    return file_.temporary_path();
  }

 private:
  NewFile file_;
};

class InPlace final : public StagedContent::Way {
 public:
  explicit InPlace(InPlaceRewrite rewrite) : rewrite_(std::move(rewrite)) {}
  // A rewrite changes no folder entry, so the folder sync asked for has nothing to act on.
  types::Result<> Commit(NewFile::FolderSync) override { return rewrite_.Commit(); }
  bool Rewrites() const override { return true; }

 private:
  InPlaceRewrite rewrite_;
};

types::Result<StagedContent> StageInPlace(const LockedFile& file, std::string_view bytes,
                                          InPlaceRewrite::OldBytes old_bytes) {
  auto rewrite = InPlaceRewrite::Prepare(file, bytes, old_bytes);
  if (!rewrite) return std::unexpected(rewrite.error());
  return StagedContent(std::make_unique<InPlace>(std::move(*rewrite)));
}

// Gives the new file what the old one has besides its bytes. The owner first: changing it
// clears set-id bits, which the mode then restores; the attributes last, since setting an
// access control list also sets the group bits of the mode.
types::Result<> KeepWhatTheFileHas(const LockedFile& file, int to) {
  const std::string& shown = file.shown_path();
  const struct stat& old = file.status();
  struct stat now {};
  if (::fstat(to, &now) != 0) return std::unexpected(Error::System("stat", shown, errno));
  // Skipped when owner and group already match, which spares an ordinary user a call that could be
  // refused.
  if ((old.st_uid != now.st_uid || old.st_gid != now.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0) {
    return std::unexpected(Error::System("chown", shown, errno));
  }
  // The mask drops the file type but keeps set-id and sticky bits: 0102751 gives 02751. Unlike a
  // mode given at creation, fchmod ignores the process's creation mask.
  if (::fchmod(to, old.st_mode & 07777) != 0) return std::unexpected(Error::System("chmod", shown, errno));
  return CopyExtendedAttributes(shown, file.fd(), to);
}


// A file that did not exist, created whole under its name.
types::Result<> CreateWhole(const std::string& shown_path, const std::string& resolved, std::string_view bytes,
                            mode_t new_mode) {
  auto file = NewFile::Create(shown_path, DirName(resolved), BaseName(resolved), new_mode);
  if (!file) return std::unexpected(file.error());
  if (auto written = WriteAll(shown_path, file->fd(), bytes); !written) return written;
  // Synced before it gets its name, so that a crash cannot leave the name on content that never
  // reached the disk.
  if (::fsync(file->fd()) != 0) return std::unexpected(Error::System("sync", shown_path, errno));
  // Without replace, a name taken meanwhile yields EEXIST, which WriteFileAtomically answers by
  // going round again.
  return file->Publish(/*replace=*/false);
}

}  // namespace

void RemoveLeftovers(const std::string& folder, const std::set<std::string, std::less<>>& bases) {
  DIR* dir = ::opendir(folder.c_str());
  // Cleaning up is best effort: a folder that cannot be read, or a name that cannot be removed,
  // does not fail the write.
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    for (const std::string& base : bases) {
      if (IsTemporaryNameOf(name, base)) {
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
        break;
      }
    }
  }
  ::closedir(dir);
}

StagedContent::StagedContent(std::unique_ptr<Way> way) : way_(std::move(way)) {}
StagedContent::StagedContent(StagedContent&&) noexcept = default;
StagedContent& StagedContent::operator=(StagedContent&&) noexcept = default;
// Defined here, as are the moves, because unique_ptr can destroy a Way only where its definition
// is known.
StagedContent::~StagedContent() = default;

types::Result<> StagedContent::Commit(NewFile::FolderSync sync) {
  if (!way_) return std::unexpected(Error::Plain("commit: nothing staged"));
  auto done = way_->Commit(sync);
  // Dropped after a failure too, so a second Commit reports that nothing is staged instead of
  // repeating the work.
  way_.reset();
  return done;
}

bool StagedContent::in_place() const { return way_ && way_->Rewrites(); }

types::Result<std::string> StagedContent::NameTemporarily() {
  if (!way_) return std::unexpected(Error::Plain("name: nothing staged"));
  return way_->NameTemporarily();
}

types::Result<std::string> ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    if (hops > kMaxLinks) return std::unexpected(Error::System("open", path, ELOOP));
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      // ENOENT may also mean a missing folder; RealDir below then reports that.
      if (errno != ENOENT) return std::unexpected(Error::System("open", path, errno));
      break;  // a file still to be created
    }
    if (S_ISDIR(st.st_mode)) return std::unexpected(Error::System("open", path, EISDIR));
    if (!S_ISLNK(st.st_mode)) break;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return std::unexpected(Error::System("open", path, errno));
    // readlink adds no terminator; its return value is the only mark of where the target ends.
    target.resize(static_cast<std::size_t>(length));
    // A relative target counts from the link's own folder: a/relative leading to ../b/file.js
    // becomes a/../b/file.js, which RealDir later tidies.
    current = (!target.empty() && target.front() == '/') ? target : DirName(current) + "/" + target;
  }
  const std::string base = BaseName(current);
  if (base.empty() || base == "." || base == "..") {
    return std::unexpected(Error::System("open", path, EISDIR));
  }
  // Only the folder goes through realpath, since the last name may not exist yet.
  auto dir = RealDir(path, DirName(current));
  if (!dir) return std::unexpected(dir.error());
  // For the root folder the slash is left out, giving /x rather than //x.
  return (*dir == "/" ? "" : *dir) + "/" + base;
}

types::Result<StagedContent> StageContent(const LockedFile& file, std::string_view bytes,
                                          InPlaceRewrite::OldBytes old_bytes, Leftovers leftovers) {
  // A rename would give this name a new file and leave the other names with the old one.
  if (file.status().st_nlink > 1) return StageInPlace(file, bytes, old_bytes);

  const std::string& shown = file.shown_path();
  const std::string folder = DirName(file.resolved());
  const std::string base = BaseName(file.resolved());
  // Comes before the new file is created, so the sweep cannot take our own file for a leftover.
  if (leftovers == Leftovers::kRemovedHere) RemoveLeftovers(folder, {base});
  // Made private to us (0600) until it carries the old file's owner and bits.
  auto fresh = NewFile::Create(shown, folder, base, 0600);
  if (!fresh) {
    if (Refused(fresh.error().code)) return StageInPlace(file, bytes, old_bytes);
    return std::unexpected(fresh.error());
  }
  if (auto written = WriteAll(shown, fresh->fd(), bytes); !written) return std::unexpected(written.error());
  if (auto kept = KeepWhatTheFileHas(file, fresh->fd()); !kept) {
    if (CallsForInPlace(kept.error())) return StageInPlace(file, bytes, old_bytes);
    return std::unexpected(kept.error());
  }
  // Follows the owner, mode and attribute changes, so that they are synced together with the bytes
  // before any rename.
  if (::fsync(fresh->fd()) != 0) return std::unexpected(Error::System("sync", shown, errno));
  return StagedContent(std::make_unique<ByRename>(std::move(*fresh)));
}

types::Result<> ReplaceContent(const LockedFile& file, std::string_view bytes) {
  auto staged = StageContent(file, bytes);
  if (!staged) return std::unexpected(staged.error());
  return staged->Commit();
}

types::Result<> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t new_mode) {
  auto resolved = ResolveTarget(path);
  if (!resolved) return std::unexpected(resolved.error());
  for (int round = 0; round < kMaxRounds; ++round) {
    auto file = LockedFile::Open(path, *resolved);
    // The locked file outlives this call, which both stages and commits.
    if (file) return ReplaceContent(*file, bytes);
    if (file.error().code != ENOENT) return std::unexpected(file.error());
    auto created = CreateWhole(path, *resolved, bytes, new_mode);
    if (created || created.error().code != EEXIST) return created;
    // Someone else created it meanwhile: replace theirs like any existing file.
  }
  return std::unexpected(Error::Plain("open " + path + ": the file keeps being replaced"));
}

types::Result<> WriteOwnFileAtomically(const std::string& path, std::string_view bytes, mode_t new_mode) {
  struct stat st {};
  // A failing lstat is let through: a missing file is to be created, and other errors come back
  // from the write itself.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    return std::unexpected(Error::Plain("write " + path + ": a symbolic link, which Keldrane does not write its own files through"));
  }
  return WriteFileAtomically(path, bytes, new_mode);
}

}  // namespace functions
