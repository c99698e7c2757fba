#include "functions/extended_attributes.hpp"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace functions {
namespace {

using types::Error;

// Calls `query(buffer, size)` until the buffer is large enough for the answer; attributes
// may change size between the size query and the read.
template <typename Query>
types::Result<std::string> ReadSized(const std::string& shown_path, const char* op, Query query) {
  std::string buffer;
  for (;;) {
    const ssize_t needed = query(nullptr, 0);
    if (needed < 0) return std::unexpected(Error::System(op, shown_path, errno));
    buffer.resize(static_cast<std::size_t>(needed));
    const ssize_t got = query(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      return buffer;
    }
    if (errno != ERANGE) return std::unexpected(Error::System(op, shown_path, errno));
  }
}

// The names of `fd`'s attributes; none where the file system keeps none.
types::Result<std::vector<std::string>> Names(const std::string& shown_path, int fd) {
  auto list = ReadSized(shown_path, "listxattr", [fd](char* buffer, std::size_t size) {
    return ::flistxattr(fd, buffer, size);
  });
  if (!list) {
    if (list.error().code == ENOTSUP) return std::vector<std::string>{};
    return std::unexpected(list.error());
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list->size();) {
    const std::size_t end = list->find('\0', at);
    const std::size_t stop = end == std::string::npos ? list->size() : end;
    if (stop > at) names.emplace_back(list->substr(at, stop - at));
    at = stop + 1;
  }
  return names;
}

}  // namespace

types::Result<> CopyExtendedAttributes(const std::string& shown_path, int from, int to) {
  auto wanted = Names(shown_path, from);
  if (!wanted) return std::unexpected(wanted.error());
  for (const std::string& name : *wanted) {
    auto value = ReadSized(shown_path, "getxattr", [from, &name](char* buffer, std::size_t size) {
      return ::fgetxattr(from, name.c_str(), buffer, size);
    });
    if (!value) {
      if (value.error().code == ENODATA) continue;  // removed meanwhile
      return std::unexpected(value.error());
    }
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
      return std::unexpected(Error::System("setxattr", shown_path, errno));
    }
  }
  auto present = Names(shown_path, to);
  if (!present) return std::unexpected(present.error());
  for (const std::string& name : *present) {
    if (std::ranges::find(*wanted, name) != wanted->end()) continue;
    if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) {
      return std::unexpected(Error::System("removexattr", shown_path, errno));
    }
  }
  return {};
}

}  // namespace functions
