#pragma once
#include <string>

#include "types/error.hpp"

namespace functions {

// Every byte `fd` gives until its end. Errors name `shown_path`.
types::Result<std::string> ReadAll(const std::string& shown_path, int fd);

// Every byte of the file at `path`, opened read-only.
types::Result<std::string> ReadWholeFile(const std::string& path);

}  // namespace functions
