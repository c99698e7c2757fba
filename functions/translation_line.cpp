#include "functions/translation_line.hpp"

namespace functions {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string EscapeSingleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out.append("\\\\"); continue;
      case '\'': out.append("\\'"); continue;
      case '\n': out.append("\\n"); continue;
      case '\r': out.append("\\r"); continue;
      default: break;
    }
    // U+2028 and U+2029 end a line inside a string literal in older engines.
    if (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size() &&
        (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out.append(text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029");
      i += 2;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

bool IsPlainKey(std::string_view key) {
  if (key.empty() || IsAsciiDigit(key.front())) return false;
  for (char c : key) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '$') return false;
  }
  return true;
}

std::string TranslationLine(std::string_view key, std::string_view value) {
  std::string line;
  if (IsPlainKey(key)) {
    line.append(key);
  } else {
    line.append("'").append(EscapeSingleQuoted(key)).append("'");
  }
  line.append(":'").append(EscapeSingleQuoted(value)).append("',");
  return line;
}

}  // namespace functions
