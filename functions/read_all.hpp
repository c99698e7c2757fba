#pragma once
#include <cstddef>
#include <limits>
#include <string>

#include "types/error.hpp"

namespace functions {

inline constexpr std::size_t kNoReadLimit = std::numeric_limits<std::size_t>::max();

// Every byte `fd` gives from where it stands until its end, however many reads the system
// takes to hand them over (a network file system may give fewer bytes than asked for). More
// than `limit` bytes, or a regular file whose reported size is already larger, is an error
// that says so and reads no further: "read /x/big.js: file is larger than 64 MB (N bytes)".
// Errors name `shown_path`.
types::Result<std::string> ReadAll(const std::string& shown_path, int fd, std::size_t limit);

// Every byte of the regular file at `path`, at most `limit` of them. Opened without waiting,
// so that a pipe or a device in its place is refused at once ("read <path>: not a regular
// file") instead of blocking or running on for ever.
types::Result<std::string> ReadRegularFile(const std::string& path, std::size_t limit);

}  // namespace functions
