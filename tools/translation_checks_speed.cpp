// How long the translation checks take on a large folder: 10,000 source texts of every kind the
// checks read (plain, {{x}}, {x}, <0>…</0>, <b>, %s, :name, ICU plurals and selects) and their
// translations into 40 languages, most right and a few wrong in each way, checked on 2 threads
// as a load would check them. It prints the time of the whole, of one cell, and of working out
// the sources, beside the target of at most 100 ms added to a 40 × 10,000 load. The busiest
// thread's processor time is printed too: where other work holds the cores, the elapsed time
// says more of the machine than of the checks.
// Then it writes a folder as a load meets it: en_US.js and 39 translations of 10,000 keys in
// sections, as JS modules, texts of the usual length (most plain, some with {{x}} placeholders
// or <0>…</0> tags) in the languages' own letters, apostrophes escaped, a few keys lacking and
// a few texts wrong. What the checks add to its load is timed part by part, as medians of runs
// that alternate the ways of doing the same: every translation parsed with its texts dropped and
// with them kept, on the same threads as the table reads its files; the source texts worked out
// and every cell checked as the table checks them; and the whole ReadKeyTable of the folder, for
// scale.
// Usage: translation_checks_speed [--runs N] [--threads N] [--folder DIR]
//   --folder DIR  writes the folder there and leaves it (else a temporary folder, removed)
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "functions/folder.hpp"
#include "functions/key_table.hpp"
#include "functions/key_table_checks.hpp"
#include "functions/key_table_rows.hpp"
#include "functions/language_file.hpp"
#include "functions/translation_checks.hpp"

using functions::Finding;
using functions::FindingKind;
using functions::PlainSource;
using functions::SourceText;
using functions::TranslationChecker;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 10000;
constexpr int kThreads = 2;  // what a load gives the checks
constexpr double kTargetMs = 100;

constexpr std::array<std::string_view, 40> kLanguages = {
    "de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "pt_PT", "nl_NL", "sv_SE", "da_DK", "nb_NO", "fi_FI", "pl_PL", "cs_CZ", "sk_SK",
    "sl_SI", "hr_HR", "sr-Latn", "ro_RO", "hu_HU", "bg_BG", "ru_RU", "uk_UA", "be_BY", "lt_LT", "lv_LV", "et_EE", "el_GR", "tr_TR",
    "ar_SA", "fa_IR", "he_IL", "hi_IN", "th_TH", "vi_VN", "id_ID", "ja_JP", "ko_KR", "zh_CN", "zh-Hant-TW", "en_GB"};

constexpr std::array<std::string_view, 24> kWords = {
    "server",  "filter", "client", "address", "query", "request", "setting", "rule",    "list",  "domain", "time",   "value",
    "network", "update", "status", "report",  "limit", "cache",   "record",  "service", "entry", "search", "upload", "account"};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of the calling thread: on a machine whose cores are busy with other work,
// what the checks cost apart from waiting for a core.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// How a language's words are spelt: the English word with a tag before it, or (`whole`) the
// word written in the tag's letters alone, one tag for every `per` letters of the English one.
// No tag: the source's English.
struct Spelling {
  std::string_view tag;
  bool whole = false;
  std::size_t per = 2;
};

// A few words, varied by `seed`, spelt as `spelling` says.
std::string Words(int seed, int count, Spelling spelling) {
  std::string words;
  for (int w = 0; w < count; ++w) {
    if (w > 0) words += ' ';
    const std::string_view word = kWords[(seed * 7 + w * 13) % kWords.size()];
    if (spelling.whole) {
      for (std::size_t c = 0; c < word.size(); c += spelling.per) words += spelling.tag;
      continue;
    }
    words += spelling.tag;
    words += word;
  }
  return words;
}

// The source text of key `key` (no tag) or its right translation as `spelling` spells it.
std::string Text(int key, Spelling spelling, const std::vector<std::string>& plural_branches) {
  const std::string a = Words(key, 3 + key % 9, spelling);
  const std::string b = Words(key + 1, 2 + key % 5, spelling);
  switch (key % 10) {
    case 0: return a;
    case 1: return a + " {{count}} " + b;
    case 2: return spelling.tag.empty() ? a + " <0>" + b + "</0> {{name}}" : "{{name}} <0>" + b + "</0> " + a;
    case 3: return a + " %s " + b + " %d";
    case 4: return a + " <b>" + b + "</b><br/>" + a;
    case 5: return a + " {title} " + b + ".";
    case 6: return a + " :name, " + b;
    case 7:
      if (key % 20 == 7) {  // an ICU plural
        std::string message = "{count, plural,";
        for (const std::string& branch : plural_branches) message += " " + branch + " {# " + b + "}";
        return message + "} " + a;
      }
      return "<0>" + a + "</0> <1>" + b + "</1>";
    case 8: return a + " 50% " + b + " (a < b)";
    default: return key % 30 == 9 ? "{gender, select, male {" + a + "} female {" + b + "} other {" + a + "}}" : a + ": " + b;
  }
}

// The source text of key `key` (no tag) or its right translation, as a web project's language
// files hold them: some 40 bytes of English, most plain, one in four with {{x}} placeholders or
// <0>…</0> tags, whose place a translation may change.
std::string UsualText(int key, Spelling spelling) {
  const std::string a = Words(key, 2 + key % 4, spelling);
  const std::string b = Words(key + 1, 1 + key % 3, spelling);
  const bool source = spelling.tag.empty();
  switch (key % 20) {
    case 13:
    case 14: return a + " {{count}} " + b;
    case 15: return source ? a + " {{name}}: " + b : "{{name}}: " + b + " " + a;
    case 16:
    case 17: return "<0>" + a + "</0> " + b;
    case 18: return source ? a + " <0>" + b + "</0> {{name}}" : "{{name}} <0>" + b + "</0> " + a;
    case 19: return a + ".<br/>" + b + ".";
    default: return key % 3 == 0 ? a + " " + b + "." : a + " " + b;
  }
}

// A wrong translation, one way or another.
std::string Spoiled(std::string text, int key) {
  switch (key % 6) {
    case 0: return text.substr(0, text.size() / 2);
    case 1: return text + " ";
    case 2: return "";
    case 3: return text + " {{extra}}";
    case 4: return text + " </0>";
    default: return "{" + text;
  }
}

std::vector<std::string> PluralBranches(std::uint8_t categories) {
  static constexpr std::array<std::string_view, 6> kNames = {"zero", "one", "two", "few", "many", "other"};
  std::vector<std::string> branches;
  for (std::size_t c = 0; c < kNames.size(); ++c) {
    if (categories & (1 << c)) branches.emplace_back(kNames[c]);
  }
  return branches;
}

// The folder's translations: every language of kLanguages but be_BY, so that with en_US the
// folder holds 40 files as the load's 40 × 10,000 folder does; each spelt in its own letters,
// about as many bytes as real files give each (Cyrillic twice the English, Chinese half the
// characters in three bytes each), Italian with an apostrophe in every word (escaped in the
// file), en_GB as the source has it.
constexpr std::array<std::pair<std::string_view, Spelling>, 39> kFolderLanguages = {{
    {"de_DE", {"dü"}},          {"fr_FR", {"é"}},           {"es_ES", {"ñ"}},        {"it_IT", {"l'"}},
    {"pt_BR", {"ção"}},         {"pt_PT", {"ão"}},          {"nl_NL", {"ij"}},       {"sv_SE", {"sö"}},
    {"da_DK", {"dæ"}},          {"nb_NO", {"nø"}},          {"fi_FI", {"fä"}},       {"pl_PL", {"pł"}},
    {"cs_CZ", {"čš"}},          {"sk_SK", {"sť"}},          {"sl_SI", {"sž"}},       {"hr_HR", {"hć"}},
    {"sr-Latn", {"sđ"}},        {"ro_RO", {"rș"}},          {"hu_HU", {"hő"}},       {"bg_BG", {"бг", true}},
    {"ru_RU", {"ру", true}},    {"uk_UA", {"ук", true}},    {"lt_LT", {"lų"}},       {"lv_LV", {"lā"}},
    {"et_EE", {"eõ"}},          {"el_GR", {"ελ", true}},    {"tr_TR", {"tı"}},       {"ar_SA", {"عر", true}},
    {"fa_IR", {"فا", true}},    {"he_IL", {"עב", true}},    {"hi_IN", {"हि", true}}, {"th_TH", {"ไท", true, 3}},
    {"vi_VN", {"vệ"}},          {"id_ID", {"id"}},          {"ja_JP", {"日本", true, 4}}, {"ko_KR", {"한국", true, 4}},
    {"zh_CN", {"中文", true, 4}},  {"zh-Hant-TW", {"繁體", true, 4}}, {"en_GB", {}},
}};
constexpr int kSectionKeys = 200;  // keys per section of the files
constexpr std::array<std::string_view, 10> kSections = {"home",  "settings", "dns",   "clients",   "filters",
                                                        "stats", "login",    "dhcp",  "query_log", "encryption"};

std::string SectionName(int key) {
  const int section = key / kSectionKeys;
  return std::string(kSections[section % kSections.size()]) + "_" + std::to_string(section / kSections.size());
}

std::string LeafName(int key) {
  return std::string(kWords[key % kWords.size()]) + "_" + std::string(kWords[(key / kWords.size()) % kWords.size()]) + "_" +
         std::to_string(key % kSectionKeys);
}

// `text` as a single-quoted string literal.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// A module of sections of keys; a key whose text is null is left out.
std::string Module(const std::vector<std::optional<std::string>>& texts) {
  std::string module = "// Generated by translation_checks_speed.\nexport default {\n";
  for (int key = 0; key < static_cast<int>(texts.size()); ++key) {
    if (key % kSectionKeys == 0) module += "  " + SectionName(key) + ": {\n";
    if (texts[key]) module += "    " + LeafName(key) + ": " + Quoted(*texts[key]) + ",\n";
    if (key % kSectionKeys == kSectionKeys - 1 || key + 1 == static_cast<int>(texts.size())) module += "  },\n";
  }
  return module + "};\n";
}

struct Folder {
  std::vector<std::string> names;  // en_US.js first
  std::vector<std::string> bytes;  // each file's, as written
  std::size_t lacking = 0;         // keys left out of translations
  std::size_t spoiled = 0;         // texts made wrong on purpose
  // Bytes per text on average, of the source's and of the translations'.
  double source_text_bytes = 0;
  double text_bytes = 0;
};

// Writes en_US.js and a file per kFolderLanguages into `path`: about one text in 50 wrong in
// one way or another, one in 200 the source's very text, and every fourth file lacking one key
// in 100.
Folder WriteFolder(const fs::path& path) {
  fs::create_directories(path);
  Folder folder;
  std::vector<std::optional<std::string>> sources;
  for (int key = 0; key < kKeys; ++key) sources.emplace_back(UsualText(key, Spelling{}));
  const auto write = [&](const std::string& name, const std::vector<std::optional<std::string>>& texts) {
    folder.names.push_back(name);
    folder.bytes.push_back(Module(texts));
    std::ofstream(path / name, std::ios::binary) << folder.bytes.back();
  };
  write("en_US.js", sources);
  for (const auto& text : sources) folder.source_text_bytes += static_cast<double>(text->size()) / kKeys;
  std::size_t text_bytes = 0;
  std::size_t text_count = 0;
  for (std::size_t l = 0; l < kFolderLanguages.size(); ++l) {
    const auto& [code, spelling] = kFolderLanguages[l];
    const int n = static_cast<int>(l);
    std::vector<std::optional<std::string>> texts;
    for (int key = 0; key < kKeys; ++key) {
      if (l % 4 == 3 && (key * 7 + n) % 100 == 0) {
        texts.emplace_back();
        ++folder.lacking;
        continue;
      }
      std::string text = UsualText(key, spelling);
      if ((key * 31 + n * 17) % 50 == 0) {
        text = Spoiled(std::move(text), key + n);
        ++folder.spoiled;
      }
      if ((key * 13 + n * 7) % 200 == 0) text = *sources[key];
      text_bytes += text.size();
      ++text_count;
      texts.emplace_back(std::move(text));
    }
    write(std::string(code) + ".js", texts);
  }
  folder.text_bytes = static_cast<double>(text_bytes) / static_cast<double>(text_count);
  return folder;
}

// The elapsed time of a piece of work on several threads and the processor time of them all.
struct Timed {
  double ms = 0;
  double processor_ms = 0;
};

// Calls `work(i)` for every i below `count` on `threads` threads, this one among them, each
// taking the next i as it is free: the way the table reads its files (functions::OnWorkers),
// with the number of threads given rather than the machine's cores.
template <typename Work>
Timed OnThreads(std::size_t count, int threads, Work&& work) {
  std::atomic<std::size_t> next{0};
  std::vector<double> processor(threads);
  const auto take = [&](int t) {
    const double start = ThreadMilliseconds();
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i);
    processor[t] = ThreadMilliseconds() - start;
  };
  const auto start = Clock::now();
  {
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(take, t);
    take(0);
  }
  Timed timed{MillisecondsSince(start), 0};
  for (const double ms : processor) timed.processor_ms += ms;
  return timed;
}

// The processor time of the whole process, every thread's (user and system).
double ProcessMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string Verdict(double measured, double target) {
  return measured <= target ? "met" : "missed by " + std::to_string(static_cast<long>(measured - target + 0.5)) + " ms";
}

// Times what the checks add to the load of the folder written to `path`; 0 when all went well.
int TimeFolder(const fs::path& path, int runs, int thread_count) {
  const Folder folder = WriteFolder(path);
  std::size_t total_bytes = 0;
  for (const std::string& bytes : folder.bytes) total_bytes += bytes.size();
  const std::size_t translations = folder.names.size() - 1;

  // The source's rows, as the table takes them (its file was read with texts kept before).
  auto source_file = functions::LanguageFile::Read(folder.bytes[0], functions::FileSyntax::kJavaScript);
  if (!source_file) {
    std::fprintf(stderr, "en_US.js does not read: %s\n", source_file.error().Text().c_str());
    return 1;
  }
  const functions::SourceRows rows = functions::RowsOf(*source_file);
  const functions::RowFinder finder(rows);

  // Every translation read with its texts kept, and the values it holds at rows: the cells the
  // checks read. They are checked long after their files were read, colder in the caches than
  // a file the table's thread has just read, which makes their time longer if anything.
  std::vector<functions::LanguageFile> kept;
  std::vector<std::vector<std::pair<std::size_t, const functions::Value*>>> cells(translations);
  std::size_t cell_count = 0;
  for (std::size_t i = 0; i < translations; ++i) {
    auto file = functions::LanguageFile::Read(folder.bytes[1 + i], functions::FileSyntax::kJavaScript);
    if (!file) {
      std::fprintf(stderr, "%s does not read: %s\n", folder.names[1 + i].c_str(), file.error().Text().c_str());
      return 1;
    }
    kept.push_back(std::move(*file));
  }
  for (std::size_t i = 0; i < translations; ++i) {
    finder.Missing(kept[i], [&](std::size_t row, const functions::Value& value) { cells[i].emplace_back(row, &value); });
    cell_count += cells[i].size();
  }

  std::atomic<bool> parse_failed{false};
  const auto parse = [&](functions::LanguageFile::Texts texts) {
    return OnThreads(translations, thread_count, [&](std::size_t i) {
      // Read and let go, as the table's thread lets go of a file once it has its column.
      if (!functions::LanguageFile::Read(folder.bytes[1 + i], functions::FileSyntax::kJavaScript, texts)) parse_failed = true;
    });
  };
  std::size_t problems = 0;
  const auto check = [&](double& prepare_ms) {
    const auto start = Clock::now();
    const functions::TableChecks checks(rows.rows, rows.plain, "en_US", functions::MeantMarks{});
    prepare_ms = MillisecondsSince(start);
    std::vector<types::FileColumn> columns(translations);
    for (std::size_t i = 0; i < translations; ++i) columns[i].code = kFolderLanguages[i].first;
    const Timed timed = OnThreads(translations, thread_count, [&](std::size_t i) {
      auto checking = checks.ForFile(columns[i]);
      for (const auto& [row, value] : cells[i]) checking.Held(row, *value);
      std::move(checking).Finish();
    });
    problems = 0;
    for (const types::FileColumn& column : columns) problems += column.problems.size();
    return timed;
  };
  std::size_t table_problems = 0;
  std::size_t table_missing = 0;
  std::size_t table_files = 0;
  const auto read_table = [&]() -> std::optional<Timed> {
    const double processor_start = ProcessMilliseconds();
    const auto start = Clock::now();
    auto table = functions::ReadKeyTable(path.string());
    Timed timed{MillisecondsSince(start), ProcessMilliseconds() - processor_start};
    if (!table) {
      std::fprintf(stderr, "ReadKeyTable failed: %s\n", table.error().text.c_str());
      return std::nullopt;
    }
    table_files = table->files.size();
    table_problems = table_missing = 0;
    for (const types::FileColumn& column : table->files) {
      table_problems += column.problems.size();
      table_missing += column.missing.size();
    }
    return timed;
  };

  // A first round uncounted (the allocator's pages, ICU's data), then rounds that alternate
  // which of the two parses goes first. What keeping the texts adds is the median of each
  // round's difference, the two parses of a round side by side in time: other work on the
  // machine comes and goes between rounds more than within one.
  std::vector<double> dropped_ms, kept_ms, dropped_cpu, kept_cpu, prepare_ms, check_ms, check_cpu, table_ms, table_cpu;
  std::vector<double> texts_ms, texts_cpu;
  for (int run = -1; run < runs; ++run) {
    Timed dropped, with_texts;
    if (run % 2 == 0) {
      dropped = parse(functions::LanguageFile::Texts::kDropped);
      with_texts = parse(functions::LanguageFile::Texts::kKept);
    } else {
      with_texts = parse(functions::LanguageFile::Texts::kKept);
      dropped = parse(functions::LanguageFile::Texts::kDropped);
    }
    double prepared = 0;
    const Timed checked = check(prepared);
    const auto table = read_table();
    if (!table) return 1;
    if (parse_failed) {
      std::fprintf(stderr, "a translation did not read\n");
      return 1;
    }
    if (run < 0) continue;
    dropped_ms.push_back(dropped.ms);
    dropped_cpu.push_back(dropped.processor_ms);
    kept_ms.push_back(with_texts.ms);
    kept_cpu.push_back(with_texts.processor_ms);
    texts_ms.push_back(with_texts.ms - dropped.ms);
    texts_cpu.push_back(with_texts.processor_ms - dropped.processor_ms);
    prepare_ms.push_back(prepared);
    check_ms.push_back(checked.ms);
    check_cpu.push_back(checked.processor_ms);
    table_ms.push_back(table->ms);
    table_cpu.push_back(table->processor_ms);
  }

  const double texts_added = Median(texts_ms);
  const double checks_added = Median(prepare_ms) + Median(check_ms);
  const double added = texts_added + checks_added;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("\n%zu files (en_US and %zu translations) x %d keys, %.1f MB of JS modules in %s, texts of %.0f bytes on "
              "average (en_US %.0f); %zu texts wrong on purpose, %zu keys left out; %d threads, median of %d runs\n",
              folder.names.size(), translations, kKeys, total_bytes / 1e6, path.c_str(), folder.text_bytes,
              folder.source_text_bytes, folder.spoiled, folder.lacking, thread_count, runs);
  std::printf("%-44s %10.1f ms   processor %6.1f ms\n", "translations parsed, texts dropped", Median(dropped_ms),
              Median(dropped_cpu));
  std::printf("%-44s %10.1f ms   processor %6.1f ms   a round's difference %+.1f ms\n", "translations parsed, texts kept",
              Median(kept_ms), Median(kept_cpu), texts_added);
  std::printf("%-44s %10.1f ms\n", "source texts worked out (10,000, 1 thread)", Median(prepare_ms));
  const std::string cells_label = "cells checked as the table does (" + std::to_string(cell_count) + ")";
  std::printf("%-44s %10.1f ms   processor %6.1f ms   %zu problems\n", cells_label.c_str(), Median(check_ms), Median(check_cpu),
              problems);
  std::printf("added to a 40 × 10,000 load by the checks: %.0f ms (texts kept +%.0f ms, checks +%.0f ms)   "
              "target %.0f ms   %s\n",
              added, texts_added, checks_added, kTargetMs, Verdict(added, kTargetMs).c_str());
  const double processor_texts = Median(texts_cpu);
  const double processor_checks = Median(prepare_ms) + Median(check_cpu);
  // With the cores to itself the threads' part would be shared out evenly: 39 files, each taken
  // by the next thread free.
  const double free_cores = (processor_texts + Median(check_cpu)) / thread_count + Median(prepare_ms);
  std::printf("  the same in processor time of all threads: %.0f ms (texts kept +%.0f ms, checks +%.0f ms); "
              "with %d cores free of other work, about %.0f ms\n",
              processor_texts + processor_checks, processor_texts, processor_checks, thread_count, free_cores);
  const std::string table_label = "whole ReadKeyTable of the folder (" + std::to_string(std::min(cores, 8u)) + " threads)";
  std::printf("%-44s %10.1f ms   processor %6.1f ms   %zu columns, %zu problems, %zu missing\n", table_label.c_str(),
              Median(table_ms), Median(table_cpu), table_files, table_problems, table_missing);
  if (table_problems != problems) {
    std::fprintf(stderr, "the table found %zu problems, the timed checks %zu\n", table_problems, problems);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int thread_count = kThreads;
  fs::path folder;  // where the folder is written and left; a temporary one when none is given
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::string_view(argv[i]) == "--threads" && i + 1 < argc) thread_count = std::clamp(std::atoi(argv[++i]), 1, 8);
    if (std::string_view(argv[i]) == "--folder" && i + 1 < argc) folder = argv[++i];
  }

  const std::vector<std::string> english_branches = {"one", "other"};
  std::vector<std::string> sources;
  for (int key = 0; key < kKeys; ++key) sources.push_back(Text(key, Spelling{}, english_branches));
  std::vector<std::vector<std::string>> translations;
  for (std::size_t l = 0; l < kLanguages.size(); ++l) {
    const auto branches = PluralBranches(functions::IcuMessageCheck(kLanguages[l]).CardinalCategories());
    std::vector<std::string> column;
    for (int key = 0; key < kKeys; ++key) {
      std::string text = Text(key, Spelling{kLanguages[l].substr(0, 2)}, branches);
      // About one cell in 50 is wrong, and a few more read the same as the source.
      if ((key * 31 + static_cast<int>(l) * 17) % 50 == 0) text = Spoiled(std::move(text), key + static_cast<int>(l));
      if ((key * 13 + static_cast<int>(l) * 7) % 200 == 0) text = sources[key];
      column.push_back(std::move(text));
    }
    translations.push_back(std::move(column));
  }

  std::vector<double> prepares, checks, busiest;
  std::array<std::size_t, functions::kFindingKinds.size()> by_kind{};
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    // As a table keeps them: a plain text as a view of it, any other worked out in full.
    std::vector<std::variant<PlainSource, SourceText>> worked_out;
    worked_out.reserve(sources.size());
    for (const std::string& source : sources) {
      if (const auto plain = PlainSource::Of(source)) {
        worked_out.emplace_back(*plain);
      } else {
        worked_out.emplace_back(std::in_place_type<SourceText>, source);
      }
    }
    prepares.push_back(MillisecondsSince(start));

    std::vector<std::array<std::size_t, functions::kFindingKinds.size()>> counted(thread_count);
    std::vector<double> thread_ms(thread_count);
    start = Clock::now();
    {
      std::vector<std::jthread> threads;
      for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
          const double thread_start = ThreadMilliseconds();
          std::vector<Finding> findings;
          for (std::size_t l = t; l < kLanguages.size(); l += thread_count) {
            const TranslationChecker checker("en_US", kLanguages[l]);
            for (int key = 0; key < kKeys; ++key) {
              findings.clear();
              std::visit([&](const auto& source) { checker.Check(source, translations[l][key], findings); }, worked_out[key]);
              for (const Finding& finding : findings) ++counted[t][static_cast<std::size_t>(finding.kind)];
            }
          }
          thread_ms[t] = ThreadMilliseconds() - thread_start;
        });
      }
    }
    checks.push_back(MillisecondsSince(start));
    busiest.push_back(*std::max_element(thread_ms.begin(), thread_ms.end()));
    by_kind = {};
    for (const auto& thread_counts : counted) {
      for (std::size_t k = 0; k < by_kind.size(); ++k) by_kind[k] += thread_counts[k];
    }
  }

  const double cells = static_cast<double>(kKeys) * kLanguages.size();
  const double check_ms = Median(checks);
  std::printf("%zu languages x %d keys, %d threads, median of %d runs\n", kLanguages.size(), kKeys, thread_count, runs);
  std::printf("%-44s %10.1f ms\n", "source texts worked out (10,000, 1 thread)", Median(prepares));
  std::printf("%-44s %10.1f ms   target %6.0f ms   %s\n", "cells checked (400,000)", check_ms, kTargetMs,
              check_ms <= kTargetMs ? "met" : ("missed by " + std::to_string(static_cast<long>(check_ms - kTargetMs)) + " ms").c_str());
  const double busiest_ms = Median(busiest);
  std::printf("%-44s %10.1f ms   target %6.0f ms   %s\n", "  busiest thread's processor time", busiest_ms, kTargetMs,
              busiest_ms <= kTargetMs ? "met" : ("missed by " + std::to_string(static_cast<long>(busiest_ms - kTargetMs)) + " ms").c_str());
  std::printf("%-44s %10.0f ns\n", "per cell (processor time)", busiest_ms * 1e6 * thread_count / cells);
  std::printf("findings:");
  for (const FindingKind kind : functions::kFindingKinds) {
    std::printf(" %s %zu", functions::FindingKindName(kind).data(), by_kind[static_cast<std::size_t>(kind)]);
  }
  std::printf("\n");

  const bool temporary = folder.empty();
  if (temporary) {
    std::string pattern = (fs::temp_directory_path() / "keldrane-checks-speed-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    folder = pattern;
  }
  const int status = TimeFolder(folder, runs, thread_count);
  if (temporary) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  return status;
}
