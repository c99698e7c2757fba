// How fast the host's JSON5 reader reads language files. Without arguments it makes a file of
// 10,000 keys (about 500 KB, shaped like bench/gen-fixture.mjs's) and reads it 40 times, as a
// load of 40 x 10,000 does; with file arguments it reads those (less their first
// "export default"). Prints the median of nine rounds for the whole tree (Parse) and for the
// top-level members alone (ReadMembers).
// Usage: json5_speed [file...]
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "functions/json5.hpp"

namespace {

std::string LanguageFile(std::size_t keys) {
  const char* sections[] = {"home", "settings", "dns", "clients", "filters", "stats", "login", "dhcp"};
  const char* words[] = {"title", "subtitle", "label", "hint", "desc", "button", "error", "placeholder"};
  const char* phrases[] = {"Don\\'t save", "It\\'s done", "Schließen", "Réglages avancés", "Настройки",
                           "設定を保存", "إعدادات", "Add a new client", "Upstream servers", "Enabled"};
  std::string text = " {\n";
  unsigned state = 1;
  const auto next = [&](unsigned n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % n;
  };
  for (std::size_t k = 0; k < keys; ++k) {
    const std::string key = std::string(sections[next(8)]) + (k % 2 ? "." : "_") + words[next(8)] + "_" +
                            std::to_string(k);
    text += k % 2 ? "  '" + key + "'" : "  " + key;
    text += ":'";
    text += phrases[next(10)];
    text += " " + std::to_string(k);
    if (next(10) < 6) text += std::string(" ") + phrases[next(10)];
    text += "',\n";
  }
  return text + "}\n";
}

std::string WithoutExportDefault(std::string text) {
  if (const auto at = text.find("export default"); at != std::string::npos) text.erase(at, 14);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "open %s: cannot read\n", argv[i]);
      return 2;
    }
    files.push_back(WithoutExportDefault({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
  }
  if (files.empty()) files.assign(40, LanguageFile(10'000));

  std::size_t bytes = 0;
  std::size_t members = 0;
  for (const auto& file : files) {
    bytes += file.size();
    const auto value = functions::json5::Parse(file);
    if (!value) {
      std::fprintf(stderr, "%s\n", value.error().Text().c_str());
      return 1;
    }
    if (const auto* object = std::get_if<functions::json5::Object>(&value->data)) members += object->size();
  }

  // Processor time as well as wall time: on a busy machine the first is the steadier figure.
  const auto cpu_now = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  };
  const auto time = [&](const char* what, auto read) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int round = 0; round < 9; ++round) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu_start = cpu_now();
      for (const auto& file : files) {
        if (!read(file)) std::abort();
      }
      cpus.push_back(cpu_now() - cpu_start);
      walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(walls);
    std::ranges::sort(cpus);
    const double wall = walls[walls.size() / 2];
    const double cpu = cpus[cpus.size() / 2];
    std::printf("%-12s %zu files, %.1f MB, %zu members: wall %6.1f ms (%4.0f MB/s), cpu %6.1f ms (%4.0f MB/s)\n",
                what, files.size(), bytes / 1e6, members, wall * 1e3, bytes / 1e6 / wall, cpu * 1e3, bytes / 1e6 / cpu);
  };
  time("Parse", [](const std::string& file) { return functions::json5::Parse(file).has_value(); });
  time("ReadMembers", [](const std::string& file) { return functions::json5::ReadMembers(file).has_value(); });
  return 0;
}
