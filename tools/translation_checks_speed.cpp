// How long the translation checks take on a large folder: 10,000 source texts of every kind the
// checks read (plain, {{x}}, {x}, <0>…</0>, <b>, %s, :name, ICU plurals and selects) and their
// translations into 40 languages, most right and a few wrong in each way, checked on 2 threads
// as a load would check them. It prints the time of the whole, of one cell, and of working out
// the sources, beside the target of at most 100 ms added to a 40 × 10,000 load. The busiest
// thread's processor time is printed too: where other work holds the cores, the elapsed time
// says more of the machine than of the checks.
// Usage: translation_checks_speed [--runs N] [--threads N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <time.h>

#include "functions/translation_checks.hpp"

using functions::Finding;
using functions::FindingKind;
using functions::SourceText;
using functions::TranslationChecker;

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

// A few words, varied by `seed`; `language` turns them into that language's (a tag before each).
std::string Words(int seed, int count, std::string_view language) {
  std::string words;
  for (int w = 0; w < count; ++w) {
    if (w > 0) words += ' ';
    if (!language.empty()) words.append(language.substr(0, 2));
    words += kWords[(seed * 7 + w * 13) % kWords.size()];
  }
  return words;
}

// The source text of key `key` (language empty) or its right translation into `language`.
std::string Text(int key, std::string_view language, const std::vector<std::string>& plural_branches) {
  const std::string a = Words(key, 3 + key % 9, language);
  const std::string b = Words(key + 1, 2 + key % 5, language);
  switch (key % 10) {
    case 0: return a;
    case 1: return a + " {{count}} " + b;
    case 2: return language.empty() ? a + " <0>" + b + "</0> {{name}}" : "{{name}} <0>" + b + "</0> " + a;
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

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int thread_count = kThreads;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::string_view(argv[i]) == "--threads" && i + 1 < argc) thread_count = std::clamp(std::atoi(argv[++i]), 1, 8);
  }

  const std::vector<std::string> english_branches = {"one", "other"};
  std::vector<std::string> sources;
  for (int key = 0; key < kKeys; ++key) sources.push_back(Text(key, "", english_branches));
  std::vector<std::vector<std::string>> translations;
  for (std::size_t l = 0; l < kLanguages.size(); ++l) {
    const auto branches = PluralBranches(functions::IcuMessageCheck(kLanguages[l]).CardinalCategories());
    std::vector<std::string> column;
    for (int key = 0; key < kKeys; ++key) {
      std::string text = Text(key, kLanguages[l], branches);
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
    std::vector<SourceText> worked_out;
    worked_out.reserve(sources.size());
    for (const std::string& source : sources) worked_out.emplace_back(source);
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
              checker.Check(worked_out[key], translations[l][key], findings);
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
  return 0;
}
