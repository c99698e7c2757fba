#include "functions/load_log.hpp"

#include <cstdio>
#include <ctime>
#include <string>

namespace functions {

types::Error LogFailedLoad(types::Error error) {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  const std::string line = stamp + error.text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return error;
}

}  // namespace functions
