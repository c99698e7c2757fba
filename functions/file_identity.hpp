#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace functions {

// A file as the system sees it at one moment: which file (device and inode) and how it was
// last written (size and modification time). A write by anyone gives it another.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names (links followed); nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The same with when anything of the file last changed, a time the system alone sets, to its
// clock, on every change of its bytes or of anything else of it: no one can set it back.
struct FileStamp {
  FileIdentity identity;
  long long changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file `path` names (links followed); nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace functions
