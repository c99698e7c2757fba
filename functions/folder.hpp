#pragma once
#include <string>
#include <vector>

#include "types/error.hpp"
#include "types/lang.hpp"

namespace functions {

// One Lang per entry of the folder, sorted by name byte by byte, each with its first
// "export default" removed. All or nothing: the first failure is returned (and logged).
types::Result<std::vector<types::Lang>> OpenFolder(const std::string& path);

// The file's bytes less the first "export default".
types::Result<std::string> ReadFile(const std::string& path);

}  // namespace functions
