#include "shell/log.hpp"

#include <cstdio>
#include <string>

namespace shell {

void LogError(std::string_view text) {
  // One write per line so lines from concurrent call tasks never interleave.
  std::string line = "ERR | ";
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace shell
