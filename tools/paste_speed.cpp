// How long the host takes for the paste view's work and for one key added to many files,
// through the functions the window's bound methods call (the YES/NO question left out):
//   paste   20,000 pasted rows against a copy of a language folder: the preview as the page's
//           first answer (built and encoded), then the add of every row
//   add     one key added to every file of 200 generated files of 10,000 keys each
//   floor   the same files rewritten unchanged, each synced and renamed over: the least a write
//           of them can take; the add's target is twice that
// It works in a temporary folder of its own, with HOME there so that the configuration it writes
// names the languages; the folder given is copied, never written.
// Usage: paste_speed [--paste FOLDER] [--add] [--runs N]
#include <sys/resource.h>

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
#include "ui/many_translations.hpp"
#include "ui/paste_preview.hpp"
#include "ui/translations.hpp"

namespace fs = std::filesystem;

namespace {

using speed::Clock;
using speed::Median;
using speed::MillisecondsSince;

// The language files of `folder`, for the floor.
std::vector<fs::path> FilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The configuration the window reads, naming `codes` in order.
void Configure(const fs::path& home, const std::vector<std::string>& codes) {
  fs::create_directories(home / "Add-translations-config");
  std::ofstream(home / "Add-translations-config" / "user_config.json")
      << nlohmann::json{{"languages", codes}, {"file_tipe", "js"}}.dump();
}

int Paste(const fs::path& work, const fs::path& corpus, int runs) {
  const fs::path folder = work / "paste";
  fs::copy(corpus, folder, fs::copy_options::recursive);
  std::vector<std::string> codes;
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    if (entry.path().extension() == ".js") codes.push_back(entry.path().stem().string());
  }
  std::sort(codes.begin(), codes.end());
  Configure(work / "home", codes);

  constexpr int kRows = 20000;
  std::string pasted;
  for (int row = 0; row < kRows; ++row) {
    pasted += "pasteBench" + std::to_string(row);
    for (const std::string& code : codes) pasted += "\tText " + std::to_string(row) + " " + code;
    pasted += "\n";
  }
  std::vector<double> previews;
  std::size_t answer_bytes = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    auto preview = ui::PreviewTranslationsHandler(pasted, folder.string());
    if (!preview) {
      std::fprintf(stderr, "preview failed: %s\n", preview.error().c_str());
      return 1;
    }
    answer_bytes = ui::PreviewJson(*preview).dump().size();
    previews.push_back(MillisecondsSince(start));
    if (!preview->problems.empty()) {
      std::fprintf(stderr, "the paste has problems: %s\n", preview->problems.front().c_str());
      return 1;
    }
  }
  std::printf("paste of %d rows x %zu languages (%.1f MB) on %s; the page's first answer %.1f KB\n", kRows, codes.size(),
              static_cast<double>(pasted.size()) / 1e6, corpus.c_str(), static_cast<double>(answer_bytes) / 1e3);
  const double floor = speed::FloorOf(FilesOf(folder), runs);
  speed::PrintFigure("paste preview, 20,000 rows (median)", Median(previews), 1000, floor);
  // What the window does after the press: the question's check and files, then the write.
  functions::CheckedWrite checked;  // as the window keeps it from the question to the write
  const auto start = Clock::now();
  auto ask = ui::AskTranslations(pasted, folder.string(), &checked);
  if (ask.refusal) {
    std::fprintf(stderr, "add refused: %s\n", ask.refusal->c_str());
    return 1;
  }
  const double checks = MillisecondsSince(start);
  const auto added = ui::AddTranslationsHandler(pasted, folder.string(), &checked);
  const double add = MillisecondsSince(start);
  if (added.message != ui::kTranslationsAdded) {
    std::fprintf(stderr, "add failed: %s\n", added.message.c_str());
    return 1;
  }
  char note[96];
  std::snprintf(note, sizeof note, "(the checks before the YES/NO %.0f ms, the write %.0f ms)", checks, add - checks);
  speed::PrintFigure("paste add, 20,000 rows", add, 3000, floor, note);
  return 0;
}

// The processor time of the whole process so far (every thread, user and system), in
// milliseconds: beside the clock's figure, what a busy machine changes least.
double ProcessorMilliseconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Language codes as bench/gen-fixture.mjs names them.
std::vector<std::string> Codes(std::size_t count) {
  const char* known[] = {"de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL", "pt_BR", "ru_RU", "ja_JP", "zh_CN", "ar_SA",
                         "pl_PL", "sv_SE", "da_DK", "fi_FI", "cs_CZ", "tr_TR", "ko_KR", "uk_UA", "he_IL", "el_GR",
                         "hu_HU", "ro_RO", "bg_BG", "hr_HR", "sk_SK", "sl_SI", "lt_LT", "lv_LV", "et_EE", "nb_NO",
                         "id_ID", "ms_MY", "th_TH", "vi_VN", "hi_IN", "fa_IR", "sr_RS", "ca_ES", "pt_PT", "zh_TW"};
  std::vector<std::string> codes{"en_US"};
  for (std::size_t i = 0; codes.size() < count; ++i) {
    if (i < std::size(known)) {
      codes.emplace_back(known[i]);
      continue;
    }
    const std::size_t n = i - std::size(known);
    codes.push_back(std::string("q") + static_cast<char>('a' + (n / 26) % 20) + static_cast<char>('a' + n % 26) + "_QA");
  }
  return codes;
}

int AddOne(const fs::path& work, int runs) {
  constexpr std::size_t kFiles = 200;
  constexpr std::size_t kKeys = 10000;
  const fs::path folder = work / "add";
  fs::create_directories(folder);
  const auto codes = Codes(kFiles);
  for (const std::string& code : codes) {
    std::string text = "export default {\n";
    for (std::size_t k = 0; k < kKeys; ++k) {
      text += "  key_" + std::to_string(k) + ":'Text " + std::to_string(k) + " " + code + "',\n";
    }
    text += "};\n";
    std::ofstream(folder / (code + ".js")) << text;
  }
  Configure(work / "home", codes);
  std::string cells;
  for (const std::string& code : codes) cells += (cells.empty() ? "" : "\t") + ("New " + code);
  std::vector<double> adds, checks, floors, processor, checks_processor;
  functions::CheckedWrite checked;  // as the window keeps it from the question to the write
  const std::vector<fs::path> files = FilesOf(folder);
  for (int run = 0; run < runs; ++run) {
    // The floor beside each run, so that both meet the disk as it is then.
    floors.push_back(speed::FsyncedRewrite(files));
    const std::string key = "added_" + std::to_string(run);
    // What the window does after the press: the question's check and files, then the write.
    const auto start = Clock::now();
    const double processor_start = ProcessorMilliseconds();
    auto ask = ui::AskTranslation(cells, folder.string(), key, &checked);
    if (ask.refusal) {
      std::fprintf(stderr, "add refused: %s\n", ask.refusal->c_str());
      return 1;
    }
    checks.push_back(MillisecondsSince(start));
    checks_processor.push_back(ProcessorMilliseconds() - processor_start);
    const auto added = ui::AddTranslationHandler(cells, folder.string(), key, &checked);
    adds.push_back(MillisecondsSince(start));
    processor.push_back(ProcessorMilliseconds() - processor_start);
    if (added.message != ui::kTranslationsAdded) {
      std::fprintf(stderr, "add failed: %s\n", added.message.c_str());
      return 1;
    }
  }
  const double floor = Median(floors);
  char note[192];
  std::snprintf(note, sizeof note,
                "(%.0f-%.0f ms, %d runs; the checks before the YES/NO %.0f ms, processor %.0f ms; processor %.0f ms)",
                *std::min_element(adds.begin(), adds.end()), *std::max_element(adds.begin(), adds.end()), runs,
                Median(checks), Median(checks_processor), Median(processor));
  // The whole flow within twice what rewriting the files unchanged takes.
  speed::PrintFigure("add one key to 200 files x 10,000 keys (median)", Median(adds), 2 * floor, floor, note);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path corpus;
  bool add = false;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--paste" && i + 1 < argc) {
      corpus = argv[++i];
    } else if (arg == "--add") {
      add = true;
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: paste_speed [--paste FOLDER] [--add] [--runs N]\n");
      return 2;
    }
  }
  char pattern[] = "/tmp/keldrane-paste-speed-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  fs::create_directories(work / "home");
  int status = 0;
  if (!corpus.empty()) status = Paste(work, corpus, runs);
  if (status == 0 && add) status = AddOne(work, runs);
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
