#pragma once
// What the speed tools share: the floor a write is measured against, and the line each figure
// is printed on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace speed {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The least a write of `files` can take: each file's bytes read, written unchanged to a new file
// beside it, synced and renamed over it, one file after another. Nothing parsed, checked or
// journaled. Answers the milliseconds, or a negative number when a file could not be written.
inline double FsyncedRewrite(const std::vector<std::filesystem::path>& files) {
  const auto start = Clock::now();
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string fresh = file.string() + ".floor";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced || ::rename(fresh.c_str(), file.c_str()) != 0) return -1;
  }
  return MillisecondsSince(start);
}

// The median of `runs` fsynced rewrites of `files`.
inline double FloorOf(const std::vector<std::filesystem::path>& files, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) times.push_back(FsyncedRewrite(files));
  return Median(times);
}

// "<measure> <value> ms   target <t> ms   floor <f> ms   met|missed by N ms", then `note`.
inline void PrintFigure(const char* measure, double value, double target, double floor, const std::string& note = "") {
  const std::string verdict =
      value <= target ? std::string("met") : "missed by " + std::to_string(static_cast<long>(value - target)) + " ms";
  std::printf("%-48s %6.0f ms   target %6.0f ms   floor %6.0f ms   %s%s\n", measure, value, target, floor,
              verdict.c_str(), note.empty() ? "" : ("   " + note).c_str());
}

}  // namespace speed
