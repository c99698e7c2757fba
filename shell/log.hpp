#pragma once
// The shell's own log: errors only, one line each on standard error.
#include <string_view>

namespace shell {

// Writes "ERR | " and the text as one line; safe to call from any thread.
void LogError(std::string_view text);

}  // namespace shell
