#include "functions/text_scan.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using functions::ControlBytes;
using functions::kNoPlainRunEnd;
using functions::PlainRunEnd;
using functions::PlainRunEndByteByByte;

struct Case {
  std::string_view name;
  std::string_view run;
  std::optional<std::size_t> module_end;  // kInText's answer; nothing for kNoPlainRunEnd
  std::optional<std::size_t> json_end;    // kStopRun's
};

constexpr std::optional<std::size_t> kNone = std::nullopt;

const Case kCases[] = {
    {"a quote ends ASCII", "hello'", 5, 5},
    {"the other quote", "hello\"", 5, 5},
    {"a backslash", "hel\\lo'", 3, 3},
    {"a line feed", "hel\nlo'", 3, 3},
    {"a carriage return", "hel\rlo'", 3, 3},
    {"no stop at all", "hello", kNone, kNone},
    {"nothing", "", kNone, kNone},
    {"a tab, which JSON takes in no string", "a\tb'", 3, 1},
    {"a NUL", std::string_view("a\0b'", 4), 3, 1},
    {"the last control character", "a\x1F" "b'", 3, 1},
    {"DEL, which is no control character to JSON", "a\x7F" "b'", 3, 3},
    {"a control character right before the quote", "\x01'", 1, 0},
    {"two bytes", "\xC3\xA9'", 2, 2},
    {"three bytes", "\xE8\xA8\xAD'", 3, 3},
    {"four bytes", "\xF0\x9F\x98\x80'", 4, 4},
    {"the lowest and highest of each length",
     "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF'", 18, 18},
    {"the last before the surrogates", "\xED\x9F\xBF'", 3, 3},
    {"a line separator", "\xE2\x80\xA8'", 3, 3},
    {"a script's run", "\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8 ok'", 21, 21},
    {"a surrogate encoded", "\xED\xA0\x80'", kNone, kNone},
    {"the last surrogate encoded", "\xED\xBF\xBF'", kNone, kNone},
    {"a three-byte overlong", "\xE0\x9F\xBF'", kNone, kNone},
    {"a two-byte overlong", "\xC1\xBF'", kNone, kNone},
    {"C0", "\xC0\x80'", kNone, kNone},
    {"a four-byte overlong", "\xF0\x8F\xBF\xBF'", kNone, kNone},
    {"past the last character", "\xF4\x90\x80\x80'", kNone, kNone},
    {"F5", "\xF5\x80\x80\x80'", kNone, kNone},
    {"FF", "a\xFF'", kNone, kNone},
    {"a continuation alone", "a\x80'", kNone, kNone},
    {"a continuation too many", "\xC3\xA9\xA9'", kNone, kNone},
    {"two leads in a row", "\xC3\xC3\xA9'", kNone, kNone},
    {"two bytes cut by the quote", "\xD0'", kNone, kNone},
    {"three bytes cut by the quote", "\xE8\xA8'", kNone, kNone},
    {"four bytes cut by the quote", "\xF0\x9F\x98'", kNone, kNone},
    {"three bytes cut by a backslash", "\xE8\xA8\\'", kNone, kNone},
    {"three bytes cut by a line feed", "\xE8\n'", kNone, kNone},
    {"ASCII for a third byte", "\xE8\xA8x'", kNone, kNone},
    {"three bytes cut by the end", "ab\xE8\xA8", kNone, kNone},
    {"a stray byte after the stop", "ab'\xFF", 2, 2},
    {"a cut sequence after the stop", "ab\\\xE8", 2, 2},
    {"an escape right before the quote", "ab\\'", 2, 2},
    {"a control character after a sequence", "\xC3\xA9\x01'", 3, 2},
};

// Bytes before the run, which the scan either reads (ASCII) or starts after (a mess of bytes
// beyond ASCII that it must not look at).
std::string Filler(std::size_t size, bool scanned) {
  static constexpr std::string_view kMess = "\xE8\xA8\xFF\xF0\xC3\x80";
  std::string filler;
  for (std::size_t i = 0; i < size; ++i) filler.push_back(scanned ? static_cast<char>('a' + i % 26) : kMess[i % kMess.size()]);
  return filler;
}

// Each run after every length of filler up to past two chunks, so that the edges of 16 and 32
// bytes cut each of its sequences and stops at every place; and each way of scanning agrees.
TEST(TextScanTest, FindsTheStopAndTheFaultWhereverTheChunksCut) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const bool scanned : {true, false}) {
      for (std::size_t filler = 0; filler <= 70; ++filler) {
        SCOPED_TRACE(testing::Message() << filler << (scanned ? " bytes scanned before" : " bytes left before"));
        const std::string text = Filler(filler, scanned) + std::string(c.run);
        const std::size_t at = scanned ? 0 : filler;
        for (const auto& [control, end] : {std::pair{ControlBytes::kInText, c.module_end}, std::pair{ControlBytes::kStopRun, c.json_end}}) {
          const std::size_t expected = end ? filler + *end : kNoPlainRunEnd;
          EXPECT_EQ(PlainRunEnd(text, at, control), expected);
          EXPECT_EQ(PlainRunEndByteByByte(text, at, control), expected);
        }
      }
    }
  }
}

// Texts of random pieces (ASCII, stops, sequences well-formed and not, cut and whole), from
// every place in them: the chunked scan answers as the one that goes byte by byte.
TEST(TextScanTest, AgreesWithTheScanByteByByteOnMixedTexts) {
  static constexpr std::string_view kPieces[] = {
      "a",  "plain words ",   "'",  "\"", "\\", "\n", "\r", "\t", std::string_view("\0", 1), "\x1F", "\x7F",
      "\xC3\xA9",  "\xD0\x9D", "\xE8\xA8\xAD", "\xE2\x80\xA8", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
      "\xED\x9F\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xC2\x80", "\xDF\xBF", "\xF0\x90\x80\x80",
      "\xED\xA0\x80", "\xE0\x9F\xBF", "\xC1\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF8", "\xFF",
      "\x80", "\xBF", "\xE8\xA8", "\xF0\x9F", "\xC3"};
  constexpr std::size_t kPieceCount = std::size(kPieces);
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % n;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Mostly well-formed: a stray piece now and then, as in a file that is not plain.
    const std::uint32_t pieces = 1 + next(24);
    const std::uint32_t plain_pieces = next(4) == 0 ? 23 : 17;
    for (std::uint32_t p = 0; p < pieces; ++p) {
      const std::uint32_t piece = next(4) == 0 ? next(static_cast<std::uint32_t>(kPieceCount)) : 11 + next(plain_pieces - 11);
      text += kPieces[piece];
      if (next(3) == 0) text += "ab";
    }
    for (std::size_t at = 0; at <= text.size(); ++at) {
      for (const ControlBytes control : {ControlBytes::kInText, ControlBytes::kStopRun}) {
        ASSERT_EQ(PlainRunEnd(text, at, control), PlainRunEndByteByByte(text, at, control))
            << "round " << round << " from " << at << " of " << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
