#include "functions/translation_check_text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace functions {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The Unicode spaces, by their UTF-8 bytes: U+00A0, U+2000–U+200A, U+202F, U+205F, U+3000.
std::size_t UnicodeSpaceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
  if (byte(0) == 0xC2 && byte(1) == 0xA0) return 2;
  if (byte(0) == 0xE2 && byte(1) == 0x80 && ((byte(2) >= 0x80 && byte(2) <= 0x8A) || byte(2) == 0xAF)) return 3;
  if (byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
  if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
  return 0;
}

std::uint8_t RunKind(std::string_view run) {
  std::uint8_t kind = kNoWhitespace;
  for (const char c : run) kind |= IsLineBreak(c) ? kLineBreakRun : kSpaceRun;
  return kind;
}

std::size_t LeadingLength(std::string_view text) {
  std::size_t at = 0;
  while (const std::size_t length = WhitespaceAt(text, at)) at += length;
  return at;
}

std::size_t TrailingLength(std::string_view text) {
  std::size_t end = text.size();
  while (const std::size_t length = WhitespaceBefore(text, end)) end -= length;
  return text.size() - end;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Words that interfaces in many languages use as they are, so that a translation that keeps
// them is most likely meant. Kept short: every word here is one that a missed translation of
// it goes unreported.
constexpr std::array<std::string_view, 20> kBorrowedWords = {
    "OK",   "Email", "E-mail", "Logo",  "Online", "Offline",  "Status", "Admin",   "Blog",  "Chat",
    "Demo", "Info",  "Menu",   "Video", "Audio",  "Internet", "Web",    "Version", "Login", "Format"};

bool IsWordOfCapitals(std::string_view word) {
  for (std::size_t at = 0; at < word.size();) {
    UChar32 c;
    U8_NEXT(word.data(), at, word.size(), c);
    // A letter of a script without case is no capital either: the word is one of that script.
    if (c < 0 || (u_isalpha(c) && !u_isupper(c))) return false;
  }
  return !word.empty();
}

// "DNSCrypt", "ClientID", "DNS-over-TLS", "macOS": a capital past the first letter marks a name
// of a product or protocol, which interfaces keep as it is.
bool IsNameWithInnerCapital(std::string_view word) {
  bool first = true;
  for (std::size_t at = 0; at < word.size();) {
    UChar32 c;
    U8_NEXT(word.data(), at, word.size(), c);
    if (c < 0) return false;
    if (!first && u_isupper(c)) return true;
    first = false;
  }
  return false;
}

// Units that read the same in most languages' interfaces.
constexpr std::array<std::string_view, 2> kUnits = {"ms", "px"};

bool IsEmailAddress(std::string_view word) {
  const std::size_t at = word.find('@');
  return at != std::string_view::npos && at > 0 && word.find('.', at) != std::string_view::npos &&
         word.find_first_of(" \t\n") == std::string_view::npos;
}

bool IsWebAddress(std::string_view word) {
  return word.find("://") != std::string_view::npos || word.starts_with("www.");
}

// "config.yaml", "README.md", "index.html": a name, a dot, and an extension of 1 to 5 letters or
// digits with at least one letter.
bool IsFileName(std::string_view word) {
  const std::size_t dot = word.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || word.size() - dot - 1 < 1 || word.size() - dot - 1 > 5) return false;
  const std::string_view extension = word.substr(dot + 1);
  return std::ranges::all_of(extension, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) &&
         std::ranges::any_of(extension, [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
         std::isalnum(static_cast<unsigned char>(word[dot - 1]));
}

}  // namespace

std::size_t WhitespaceAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (IsAsciiSpace(text[at])) return 1;
  return static_cast<unsigned char>(text[at]) < 0xC2 ? 0 : UnicodeSpaceAt(text, at);
}

std::size_t WhitespaceBefore(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  if (IsAsciiSpace(text[end - 1])) return 1;
  if (static_cast<unsigned char>(text[end - 1]) < 0x80) return 0;
  for (const std::size_t length : {2, 3}) {
    if (end >= length && UnicodeSpaceAt(text, end - length) == length) return length;
  }
  return 0;
}

bool IsBlank(std::string_view text) { return LeadingLength(text) == text.size(); }

bool SurelyNoLeadingWhitespace(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  // The Unicode spaces begin with C2, E2 or E3 (UnicodeSpaceAt).
  return first < 0x80 ? !IsAsciiSpace(text.front()) : first != 0xC2 && first != 0xE2 && first != 0xE3;
}

bool SurelyNoTrailingWhitespace(std::string_view text) {
  if (text.empty()) return false;
  const auto last = static_cast<unsigned char>(text.back());
  // The Unicode spaces end with A0, 80 to 8A, AF or 9F (UnicodeSpaceAt).
  if (last < 0x80) return !IsAsciiSpace(text.back());
  return last != 0xA0 && !(last >= 0x80 && last <= 0x8A) && last != 0xAF && last != 0x9F;
}

std::uint8_t LeadingWhitespace(std::string_view text) { return RunKind(text.substr(0, LeadingLength(text))); }

std::uint8_t TrailingWhitespace(std::string_view text) { return RunKind(text.substr(text.size() - TrailingLength(text))); }

std::string_view TrimWhitespace(std::string_view text) {
  const std::size_t leading = LeadingLength(text);
  text.remove_prefix(leading);
  text.remove_suffix(TrailingLength(text));
  return text;
}

bool HasLetters(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    UChar32 c;
    U8_NEXT(text.data(), at, text.size(), c);
    if (c >= 0 && u_isalpha(c)) return true;
  }
  return false;
}

bool ReadsTheSameEverywhere(std::string_view text) {
  const std::string_view word = TrimWhitespace(text);
  // "Status:" before a value is the word "Status".
  std::string_view bare_word = word;
  while (!bare_word.empty() && std::strchr(".:;,!?", bare_word.back()) != nullptr) bare_word.remove_suffix(1);
  if (std::ranges::any_of(kBorrowedWords, [&](std::string_view borrowed) { return EqualsIgnoringCase(bare_word, borrowed); }) ||
      std::ranges::find(kUnits, bare_word) != kUnits.end()) {
    return true;
  }
  for (std::size_t at = 0; at < word.size(); at += std::max<std::size_t>(1, WhitespaceAt(word, at))) {
    if (WhitespaceAt(word, at) > 0) return false;  // more than one word
  }
  return IsWordOfCapitals(word) || IsNameWithInnerCapital(word) || IsEmailAddress(word) || IsWebAddress(word) ||
         IsFileName(word);
}

std::string Times(int count) {
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

std::string JoinedList(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

void AppendReasonPart(std::string& reason, std::string_view part) {
  if (!reason.empty()) reason += "; ";
  reason += part;
}

}  // namespace functions
