// How long the host takes to rename one key in every file of a large folder, through the
// functions the window's bound methods call (the YES/NO question left out): 200 generated
// language files of 10,000 keys each, the key renamed in all of them.
//   preview  the page's answer: every file locked, read, changed, read back and checked, its
//            lines diffed, and the answer encoded as the page gets it
//   write    what follows the press: the check before the question (every file's bytes against
//            the preview's), then the write (locked, read, found to hold what the preview read,
//            given the edits the preview worked out, written)
//   floor    the same files rewritten unchanged, each synced and renamed over: the least a write
//            of them can take
// Every run starts from the generated files, written again between runs.
// Usage: key_operation_speed [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/speed_figures.hpp"
#include "ui/key_operations.hpp"

namespace fs = std::filesystem;

namespace {

using speed::Clock;
using speed::Median;
using speed::MillisecondsSince;

constexpr std::size_t kFiles = 200;
constexpr std::size_t kKeys = 10000;
constexpr double kTargetMs = 1000;

void Verdict(const char* what, const std::vector<double>& runs, double target, double floor) {
  char note[64];
  std::snprintf(note, sizeof note, "(%.0f-%.0f ms, %zu runs)", *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()), runs.size());
  speed::PrintFigure(what, Median(runs), target, floor, note);
}

// The files by name with their bytes: a source and 199 translations, sections of ten keys each.
std::vector<std::pair<std::string, std::string>> Generate() {
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t f = 0; f < kFiles; ++f) {
    const std::string code = f == 0 ? "en_US" : "q" + std::string(1, static_cast<char>('a' + f / 26 % 26)) +
                                                    std::string(1, static_cast<char>('a' + f % 26)) + "_QA";
    std::string text = "export default {\n";
    for (std::size_t s = 0; s < kKeys / 10; ++s) {
      text += "  section_" + std::to_string(s) + ": {\n";
      for (std::size_t k = 0; k < 10; ++k) {
        const std::string key = std::to_string(s * 10 + k);
        text += "    key_" + key + ": 'Text " + key + " " + code + "',\n";
      }
      text += "  },\n";
    }
    text += "};\n";
    files.emplace_back(code + ".js", std::move(text));
  }
  return files;
}

void Write(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::trunc | std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: key_operation_speed [--runs N]\n");
      return 2;
    }
  }
  char pattern[] = "/tmp/keldrane-key-operation-speed-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  const fs::path folder = work / "folder";
  fs::create_directories(folder);
  const auto files = Generate();
  std::size_t bytes = 0;
  for (const auto& file : files) bytes += file.second.size();

  const std::string operation = R"({"op": "rename", "keys": ["section_500.key_5004"], "to": "moved.key_5004"})";
  std::vector<double> previews, writes, checks;
  functions::KeptKeyOperation kept;  // as the window keeps it from the preview to the write
  std::size_t answer_bytes = 0;
  int status = 0;
  std::vector<fs::path> paths;
  for (const auto& file : files) paths.push_back(folder / file.first);
  std::vector<double> floors;
  for (int run = 0; run < runs && status == 0; ++run) {
    Write(folder, files);
    // The floor beside each run, so that both meet the disk as it is then.
    floors.push_back(speed::FsyncedRewrite(paths));
    auto start = Clock::now();
    auto preview = ui::PreviewKeyOperationHandler(folder.string(), operation, &kept);
    if (!preview) {
      std::fprintf(stderr, "preview refused: %s\n", preview.error().c_str());
      status = 1;
      break;
    }
    answer_bytes = preview->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
    previews.push_back(MillisecondsSince(start));
    const std::string previewed = (*preview)["previewed"];

    start = Clock::now();
    auto ask = ui::CheckKeyOperation(folder.string(), operation, previewed);
    if (!ask) {
      std::fprintf(stderr, "refused before the question: %s\n", ask.error().c_str());
      status = 1;
      break;
    }
    checks.push_back(MillisecondsSince(start));
    const auto written = ui::KeyOperationHandler(folder.string(), operation, previewed, &kept);
    writes.push_back(MillisecondsSince(start));
    if (!written.changes || written.changes->size() != kFiles) {
      std::fprintf(stderr, "write failed: %s\n", written.message.c_str());
      status = 1;
    }
  }
  if (status == 0) {
    std::printf("one key renamed in %zu files of %zu keys (%.1f MB in all); the preview's answer %.1f KB; "
                "the check before the YES/NO %.0f ms\n",
                kFiles, kKeys, static_cast<double>(bytes) / 1e6, static_cast<double>(answer_bytes) / 1e3,
                Median(checks));
    const double floor = Median(floors);
    Verdict("rename preview, 200 files x 10,000 keys", previews, kTargetMs, floor);
    Verdict("rename write, 200 files x 10,000 keys", writes, kTargetMs, floor);
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
