#pragma once
#include <unistd.h>

#include <utility>

#include "types/handle.hpp"

namespace functions {

inline void CloseDroppingErrors(int fd) { ::close(fd); }

// Owns one file descriptor and closes it on every way out. Close errors are dropped there;
// code that must know them calls Close() itself.
class UniqueFd : public types::Handle<int, &CloseDroppingErrors, -1> {
 public:
  using Handle::Handle;

  bool valid() const { return static_cast<bool>(*this); }

  // Closes now and answers close's result (0, or -1 with errno set).
  int Close() { return ::close(release()); }
};

}  // namespace functions
