#pragma once
#include <string_view>

namespace functions {

// Whether the file open at `fd` holds exactly `bytes`, from its start to its end: compared a
// piece at a time through a small buffer, so that a file known to hold what was read before is
// told so without a second copy of it in memory. False also where the file cannot be read; the
// file's offset is left where it was.
bool FileHolds(int fd, std::string_view bytes);

}  // namespace functions
