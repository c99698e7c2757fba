#include "functions/file_identity.hpp"

#include <sys/stat.h>

namespace functions {
namespace {

long long NsOf(const timespec& time) { return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec; }

FileIdentity IdentityOfStatus(const struct stat& st) {
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, NsOf(st.st_mtim)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOfStatus(st);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{IdentityOfStatus(st), NsOf(st.st_ctim)};
}

}  // namespace functions
