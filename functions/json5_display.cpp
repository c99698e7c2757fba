// How a read value shows in the table and the dialogs: page script's JSON.stringify, which the
// page used on the values it read itself.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "functions/json5.hpp"
#include "functions/json5_utf8.hpp"
#include "types/utf8.hpp"

namespace functions::json5 {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, char32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// A string as it is, each unpaired surrogate shown as U+FFFD: the text must be UTF-8 to travel.
void AppendPlain(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint cp = DecodeStringAt(text, at);
    if (IsSurrogate(cp.value) || (cp.value == 0xFFFD && cp.length == 1)) {
      out += types::kReplacementCharacter;
    } else {
      out.append(text.substr(at, cp.length));
    }
    at += cp.length;
  }
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') {
      out += static_cast<char>(b);
      ++at;
      continue;
    }
    const CodePoint cp = DecodeStringAt(text, at);
    switch (cp.value) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (cp.value < 0x20 || IsSurrogate(cp.value)) {
          AppendUnicodeEscape(out, cp.value);
        } else if (cp.value == 0xFFFD && cp.length == 1) {
          out += types::kReplacementCharacter;
        } else {
          out.append(text.substr(at, cp.length));
        }
    }
    at += cp.length;
  }
  out += '"';
}

// Number::toString: the shortest digits that read back as the same number, written plainly
// from 1e-7 up to 1e21 and in exponent form beyond.
void AppendNumber(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  if (number == 0) {
    out += '0';
    return;
  }
  if (number < 0) out += '-';
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number),
                                          std::chars_format::scientific);
  const std::string_view written(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = written.find('e');
  std::string digits(1, written[0]);
  if (e > 1) digits.append(written.substr(2, e - 2));
  const int k = static_cast<int>(digits.size());
  const int n = std::atoi(std::string(written.substr(e + 1)).c_str()) + 1;
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += n - 1 < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(n - 1));
  }
}

// Nesting is bounded by what Parse accepts (kMaxDepth), so the recursion is too.
void AppendJson(std::string& out, const Value& value) {
  struct Writer {
    std::string& out;
    void operator()(Null) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(double number) const { AppendNumber(out, number); }
    void operator()(const std::string& text) const { AppendQuoted(out, text); }
    void operator()(const Array& items) const {
      out += '[';
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        AppendJson(out, items[i]);
      }
      out += ']';
    }
    void operator()(const Object& members) const {
      out += '{';
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        AppendQuoted(out, members[i].key);
        out += ':';
        AppendJson(out, members[i].value);
      }
      out += '}';
    }
  };
  std::visit(Writer{out}, value.data);
}

}  // namespace

std::string DisplayText(const Value& value) {
  std::string out;
  if (const auto* text = std::get_if<std::string>(&value.data)) {
    AppendPlain(out, *text);
  } else {
    AppendJson(out, value);
  }
  return out;
}

std::string DisplayText(const MemberView& member, std::string_view text) {
  if (member.is_string) {
    std::string out;
    AppendPlain(out, member.text);
    return out;
  }
  const auto value = Parse(text.substr(member.value_begin, member.value_end - member.value_begin));
  return value ? DisplayText(*value) : std::string();
}

}  // namespace functions::json5
