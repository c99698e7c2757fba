#pragma once
#include <string>

#include "types/error.hpp"

namespace functions {

// Runs the platform's file-manager opener on `path` and waits for it.
types::Result<> OpenDowloadFolder(const std::string& path);

}  // namespace functions
