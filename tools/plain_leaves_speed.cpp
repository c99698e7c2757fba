// How fast the quick reading of language files (ReadPlainLeaves) goes, beside a sum of the same
// bytes: the files of the folders given (and of their folders) are read into memory once, then
// read the quick way with a sink that only counts, round after round. Prints, per folder, the
// median of the rounds in milliseconds of processor time (the steadier figure on a busy machine)
// and bytes per nanosecond for both.
// Usage: plain_leaves_speed [--rounds N] FOLDER...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "functions/language_file_leaves.hpp"
#include "functions/language_file.hpp"

namespace {

double ProcessorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct File {
  std::string bytes;
  functions::FileSyntax syntax;
};

// Hears every member and keeps a sum of what it heard, so that nothing is read for nothing.
class CountingSink final : public functions::LeafSink {
 public:
  Next Object(std::string_view key) override {
    sum += key.size();
    return Next::kDescend;
  }
  void Leave() override { ++sum; }
  Next Text(std::string_view key, std::string_view text) override {
    sum += key.size() + text.size();
    return Next::kSkip;
  }
  std::size_t sum = 0;
};

std::vector<File> FilesOf(const std::filesystem::path& folder) {
  std::vector<File> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || !functions::SyntaxOfName(entry.path().filename().string())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                     functions::SyntaxOfPath(entry.path().string())});
  }
  return files;
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

template <typename Round>
double MedianMilliseconds(int rounds, Round round) {
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const double start = ProcessorMilliseconds();
    round();
    times.push_back(ProcessorMilliseconds() - start);
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  std::vector<std::filesystem::path> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      folders.emplace_back(arg);
    }
  }
  if (folders.empty()) {
    std::fprintf(stderr, "usage: plain_leaves_speed [--rounds N] FOLDER...\n");
    return 2;
  }
  for (const auto& folder : folders) {
    const std::vector<File> files = FilesOf(folder);
    std::size_t bytes = 0;
    std::size_t plain = 0;
    for (const File& file : files) {
      bytes += file.bytes.size();
      CountingSink sink;
      plain += functions::ReadPlainLeaves(file.bytes, file.syntax, sink, functions::PlainForms::kNamedToo) ==
               functions::PlainRead::kRead;
    }
    volatile std::size_t kept = 0;
    const double read = MedianMilliseconds(rounds, [&] {
      CountingSink sink;
      for (const File& file : files) functions::ReadPlainLeaves(file.bytes, file.syntax, sink, functions::PlainForms::kNamedToo);
      kept = kept + sink.sum;
    });
    const double summed = MedianMilliseconds(rounds, [&] {
      unsigned long sum = 0;
      for (const File& file : files) {
        for (const char c : file.bytes) sum += static_cast<unsigned char>(c);
      }
      kept = kept + sum;
    });
    std::printf("%-40s %3zu files (%zu read quick) %6.1f MB   quick %7.2f ms %5.2f B/ns   sum %6.2f ms %5.2f B/ns\n",
                folder.string().c_str(), files.size(), plain, static_cast<double>(bytes) / 1e6, read,
                static_cast<double>(bytes) / (read * 1e6), summed, static_cast<double>(bytes) / (summed * 1e6));
  }
  return 0;
}
