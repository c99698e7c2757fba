#include "functions/json5_reader.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "functions/json5_unicode.hpp"
#include "functions/json5_utf8.hpp"
#include "types/utf8.hpp"

namespace functions::json5 {
namespace {

unsigned char ByteAt(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first byte from `at` on that ends a plain run inside a string quoted with `quote`: the
// closing quote, an escape, a line break (a fault), or the lead of a multi-byte character (to
// be checked for well-formedness). Eight bytes at a time, as most of a language file is strings.
std::size_t FindStringStop(std::string_view text, std::size_t at, char quote) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const auto zero_bytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  const auto equal_bytes = [&](std::uint64_t word, unsigned char c) { return zero_bytes(word ^ (kOnes * c)); };
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      // Only the lowest flagged byte is sure to be exact, and only it is used.
      const std::uint64_t stops = (word & kHighs) | equal_bytes(word, static_cast<unsigned char>(quote)) |
                                  equal_bytes(word, '\\') | equal_bytes(word, '\n') | equal_bytes(word, '\r');
      if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops) / 8);
    }
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == quote || c == '\\' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 0x80) return at;
  }
  return at;
}

constexpr std::array<bool, 256> IdentifierBytes() {
  std::array<bool, 256> bytes{};
  for (char c = 'a'; c <= 'z'; ++c) bytes[static_cast<unsigned char>(c)] = true;
  for (char c = 'A'; c <= 'Z'; ++c) bytes[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) bytes[static_cast<unsigned char>(c)] = true;
  bytes['$'] = bytes['_'] = true;
  return bytes;
}
constexpr auto kAsciiIdentifierContinue = IdentifierBytes();

constexpr std::array<bool, 256> IdentifierStartBytes() {
  std::array<bool, 256> bytes = IdentifierBytes();
  for (char c = '0'; c <= '9'; ++c) bytes[static_cast<unsigned char>(c)] = false;
  return bytes;
}
constexpr auto kAsciiIdentifierStart = IdentifierStartBytes();

bool IsLineSeparator(char32_t cp) { return cp == 0x2028 || cp == 0x2029; }

bool IsWhiteSpace(char32_t cp) {
  switch (cp) {
    case '\t':
    case '\v':
    case '\f':
    case ' ':
    case '\n':
    case '\r':
    case 0xA0:
    case 0xFEFF:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return cp >= 0x80 && IsSpaceSeparator(cp);
  }
}

// The character as the library's messages show it: quotes, backslash and control characters
// escaped, everything else as it is.
std::string ShownCharacter(char32_t cp) {
  switch (cp) {
    case '\'': return "\\'";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    case '\0': return "\\0";
    case 0x2028: return "\\u2028";
    case 0x2029: return "\\u2029";
    default: break;
  }
  std::string shown;
  if (cp < 0x20) {
    constexpr char kHex[] = "0123456789abcdef";
    shown = "\\x";
    shown += kHex[cp >> 4];
    shown += kHex[cp & 0xF];
  } else {
    AppendUtf8(shown, cp);
  }
  return shown;
}

// A number that std::from_chars finds out of range: infinite when its first significant digit
// stands left of the decimal point after the exponent is applied, else zero.
double OutOfRange(std::string_view digits) {
  const std::size_t e = digits.find_first_of("eE");
  const std::string_view mantissa = digits.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t at = e + 1;
    const bool negative = digits[at] == '-';
    if (digits[at] == '-' || digits[at] == '+') ++at;
    for (; at < digits.size(); ++at) {
      exponent = std::min<long long>(exponent * 10 + (digits[at] - '0'), 1'000'000'000);
    }
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0;
  const long long magnitude =
      (first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1)) +
      exponent;
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

class Reader {
 public:
  Reader(std::string_view text, Sink& sink) : text_(text), sink_(sink) {}

  std::expected<void, Fault> Read();

 private:
  enum class Next { kValue, kItemOrEnd, kNameOrEnd, kAfterValue };

  bool Step(Next& next, bool& done);
  void Close(Next& next);
  bool SkipSpaceAndComments();
  bool SkipComment();
  bool ReadScalar();
  bool ReadWord(std::string_view word);
  bool ReadNumber(double& number);
  bool ReadString(std::string_view& value, bool& in_source);
  bool ReadEscape(std::size_t& at, std::string& out);
  bool ReadHexDigits(std::size_t& at, int count, char32_t& value);
  bool ReadName(std::string_view& name, bool& in_source);
  bool ReadIdentifier(std::string_view& name, bool& in_source);
  bool ReadIdentifierEscape(std::size_t& at, bool first, std::string& out);

  bool FailAt(std::size_t at, std::string message) {
    fault_at_ = at;
    fault_message_ = std::move(message);
    return false;
  }
  // What the library says of the character at `at`, or of the end of the text.
  bool FailOnCharacter(std::size_t at) {
    if (at >= text_.size()) return FailAt(text_.size(), "invalid end of input");
    return FailAt(at, "invalid character '" + ShownCharacter(DecodeAt(text_, at).value) + "'");
  }

  std::string_view text_;
  Sink& sink_;
  std::size_t at_ = 0;
  std::vector<bool> open_;  // per open container: whether it is an object
  std::string unescaped_;   // a string or name that escapes changed, until the sink has it
  std::size_t fault_at_ = 0;
  std::string fault_message_;
};

std::expected<void, Fault> Reader::Read() {
  Next next = Next::kValue;
  bool done = false;
  while (!done) {
    if (!Step(next, done)) return std::unexpected(FaultAt(text_, fault_at_, std::move(fault_message_)));
  }
  return {};
}

// One token and what it means for the containers open around it.
bool Reader::Step(Next& next, bool& done) {
  if (!SkipSpaceAndComments()) return false;
  if (at_ >= text_.size()) {
    done = next == Next::kAfterValue && open_.empty();
    return done || FailOnCharacter(at_);
  }
  const char c = text_[at_];
  switch (next) {
    case Next::kValue:
      if (c == '{' || c == '[') {
        if (open_.size() >= kMaxDepth) {
          return FailAt(at_, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        open_.push_back(c == '{');
        sink_.Open(c == '{', at_);
        ++at_;
        next = c == '{' ? Next::kNameOrEnd : Next::kItemOrEnd;
        return true;
      }
      if (!ReadScalar()) return false;
      next = Next::kAfterValue;
      return true;
    case Next::kItemOrEnd:
      if (c != ']') {
        next = Next::kValue;
        return true;
      }
      Close(next);
      return true;
    case Next::kNameOrEnd: {
      if (c == '}') {
        Close(next);
        return true;
      }
      std::string_view name;
      bool in_source = false;
      if (!ReadName(name, in_source)) return false;
      sink_.Name(name, in_source);
      if (!SkipSpaceAndComments()) return false;
      if (at_ >= text_.size() || text_[at_] != ':') return FailOnCharacter(at_);
      ++at_;
      next = Next::kValue;
      return true;
    }
    case Next::kAfterValue:
      if (open_.empty()) return FailOnCharacter(at_);
      if (c == ',') {
        ++at_;
        next = open_.back() ? Next::kNameOrEnd : Next::kItemOrEnd;
        return true;
      }
      if (c != (open_.back() ? '}' : ']')) return FailOnCharacter(at_);
      Close(next);
      return true;
  }
  return true;
}

// at_ is at the closing bracket.
void Reader::Close(Next& next) {
  ++at_;
  open_.pop_back();
  sink_.Close(at_);
  next = Next::kAfterValue;
}

bool Reader::SkipSpaceAndComments() {
  while (at_ < text_.size()) {
    const unsigned char b = ByteAt(text_, at_);
    if (b == ' ' || b == '\n' || b == '\r' || b == '\t' || b == '\v' || b == '\f') {
      ++at_;
    } else if (b == '/') {
      if (!SkipComment()) return false;
    } else if (b >= 0x80) {
      const CodePoint cp = DecodeAt(text_, at_);
      if (!IsWhiteSpace(cp.value)) return true;
      at_ += cp.length;
    } else {
      return true;
    }
  }
  return true;
}

bool Reader::SkipComment() {
  const std::size_t kind = at_ + 1;
  if (kind < text_.size() && text_[kind] == '*') {
    const std::size_t close = text_.find("*/", kind + 1);
    if (close == std::string_view::npos) return FailOnCharacter(text_.size());
    at_ = close + 2;
    return true;
  }
  if (kind >= text_.size() || text_[kind] != '/') return FailOnCharacter(kind);
  // A line comment ends after its line break, which is any of LF, CR, U+2028 and U+2029.
  for (std::size_t at = kind + 1; at < text_.size(); ++at) {
    const unsigned char b = ByteAt(text_, at);
    if (b == '\n' || b == '\r') {
      at_ = at + 1;
      return true;
    }
    if (b == 0xE2 && at + 2 < text_.size() && ByteAt(text_, at + 1) == 0x80 &&
        (ByteAt(text_, at + 2) == 0xA8 || ByteAt(text_, at + 2) == 0xA9)) {
      at_ = at + 3;
      return true;
    }
  }
  at_ = text_.size();
  return true;
}

bool Reader::ReadScalar() {
  const std::size_t begin = at_;
  Value value;
  switch (text_[at_]) {
    case 'n':
      if (!ReadWord("null")) return false;
      break;
    case 't':
      if (!ReadWord("true")) return false;
      value.data = true;
      break;
    case 'f':
      if (!ReadWord("false")) return false;
      value.data = false;
      break;
    case '"':
    case '\'': {
      std::string_view text;
      bool in_source = false;
      if (!ReadString(text, in_source)) return false;
      sink_.Text(text, in_source, begin, at_);
      return true;
    }
    case '+':
    case '-':
    case '.':
    case 'I':
    case 'N':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      double number = 0;
      if (!ReadNumber(number)) return false;
      value.data = number;
      break;
    }
    default:
      return FailOnCharacter(at_);
  }
  sink_.Scalar(std::move(value), begin, at_);
  return true;
}

// `word` starts at at_, its first character already seen.
bool Reader::ReadWord(std::string_view word) {
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (at_ + i >= text_.size() || text_[at_ + i] != word[i]) return FailOnCharacter(at_ + i);
  }
  at_ += word.size();
  return true;
}

bool Reader::ReadNumber(double& number) {
  double sign = 1;
  if (text_[at_] == '+' || text_[at_] == '-') {
    if (text_[at_] == '-') sign = -1;
    ++at_;
    if (at_ >= text_.size()) return FailOnCharacter(at_);
  }
  const char first = text_[at_];
  if (first == 'I') {
    number = sign * std::numeric_limits<double>::infinity();
    return ReadWord("Infinity");
  }
  if (first == 'N') {
    number = std::numeric_limits<double>::quiet_NaN();
    return ReadWord("NaN");
  }
  const auto digit_at = [&](std::size_t at) { return at < text_.size() && IsDigit(text_[at]); };
  const auto char_at = [&](std::size_t at, char a, char b) {
    return at < text_.size() && (text_[at] == a || text_[at] == b);
  };
  const std::size_t begin = at_;
  std::size_t at = at_;
  if (first == '0' && char_at(at + 1, 'x', 'X')) {
    at += 2;
    const std::size_t digits = at;
    while (at < text_.size() && HexValue(text_[at]) >= 0) ++at;
    if (at == digits) return FailOnCharacter(at);
    double magnitude = 0;
    const auto [end, error] = std::from_chars(text_.data() + digits, text_.data() + at, magnitude,
                                              std::chars_format::hex);
    if (error != std::errc()) magnitude = std::numeric_limits<double>::infinity();
    number = sign * magnitude;
    at_ = at;
    return true;
  }
  if (first == '.') {
    ++at;
    if (!digit_at(at)) return FailOnCharacter(at);
    while (digit_at(at)) ++at;
  } else if (first == '0') {
    ++at;  // a leading zero stands alone: what follows it is the next token
  } else if (IsDigit(first)) {
    while (digit_at(at)) ++at;
  } else {
    return FailOnCharacter(at);
  }
  if (first != '.' && char_at(at, '.', '.')) {
    ++at;
    while (digit_at(at)) ++at;
  }
  if (char_at(at, 'e', 'E')) {
    ++at;
    if (char_at(at, '+', '-')) ++at;
    if (!digit_at(at)) return FailOnCharacter(at);
    while (digit_at(at)) ++at;
  }
  const std::string_view digits = text_.substr(begin, at - begin);
  double magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc()) magnitude = OutOfRange(digits);
  number = sign * magnitude;
  at_ = at;
  return true;
}

// A string that no escape or stray byte changes is a view of the source; any other is built in
// unescaped_.
bool Reader::ReadString(std::string_view& value, bool& in_source) {
  const char quote = text_[at_];
  const std::size_t begin = at_ + 1;
  bool built = false;
  std::size_t at = begin;
  std::size_t run = begin;
  const auto build = [&] {
    if (!built) unescaped_.clear();
    built = true;
    unescaped_.append(text_.substr(run, at - run));
  };
  for (;;) {
    at = FindStringStop(text_, at, quote);
    if (at >= text_.size()) return FailOnCharacter(at);
    const unsigned char b = ByteAt(text_, at);
    if (b >= 0x80) {
      // Non-Latin text runs on in multi-byte characters: take them together.
      std::size_t length = WellFormedLength(text_, at);
      while (length != 0) {
        at += length;
        length = at < text_.size() && ByteAt(text_, at) >= 0x80 ? WellFormedLength(text_, at) : 0;
      }
      if (at >= text_.size() || ByteAt(text_, at) < 0x80) continue;
      build();
      unescaped_.append(types::kReplacementCharacter);
      run = ++at;
      continue;
    }
    if (b == static_cast<unsigned char>(quote)) {
      if (built) {
        build();
        value = unescaped_;
      } else {
        value = text_.substr(begin, at - begin);
      }
      in_source = !built;
      at_ = at + 1;
      return true;
    }
    if (b != '\\') return FailOnCharacter(at);
    build();
    ++at;
    if (!ReadEscape(at, unescaped_)) return false;
    run = at;
  }
}

// `at` is just past the backslash; leaves it past the escape.
bool Reader::ReadEscape(std::size_t& at, std::string& out) {
  if (at >= text_.size()) return FailOnCharacter(at);
  const char c = text_[at];
  switch (c) {
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'v': out += '\v'; break;
    case '\n': break;
    case '\r':
      if (at + 1 < text_.size() && text_[at + 1] == '\n') ++at;
      break;
    case '0':
      if (at + 1 < text_.size() && IsDigit(text_[at + 1])) return FailOnCharacter(at + 1);
      out += '\0';
      break;
    case 'x': {
      ++at;
      char32_t value = 0;
      if (!ReadHexDigits(at, 2, value)) return false;
      AppendUtf8(out, value);
      return true;
    }
    case 'u': {
      ++at;
      char32_t unit = 0;
      if (!ReadHexDigits(at, 4, unit)) return false;
      AppendUtf16Unit(out, static_cast<char16_t>(unit));
      return true;
    }
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      return FailOnCharacter(at);
    default: {
      // Any other character stands for itself; a line separator after a backslash continues
      // the line like a line feed does.
      const CodePoint cp = DecodeAt(text_, at);
      if (!IsLineSeparator(cp.value)) AppendUtf8(out, cp.value);
      at += cp.length;
      return true;
    }
  }
  ++at;
  return true;
}

bool Reader::ReadHexDigits(std::size_t& at, int count, char32_t& value) {
  for (int i = 0; i < count; ++i, ++at) {
    const int digit = at < text_.size() ? HexValue(text_[at]) : -1;
    if (digit < 0) return FailOnCharacter(at);
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return true;
}

bool Reader::ReadName(std::string_view& name, bool& in_source) {
  const char c = text_[at_];
  if (c == '"' || c == '\'') return ReadString(name, in_source);
  if (c == '\\' || kAsciiIdentifierStart[static_cast<unsigned char>(c)]) return ReadIdentifier(name, in_source);
  const char32_t cp = DecodeAt(text_, at_).value;
  if (cp == '$' || cp == '_' || IsIdStart(cp)) return ReadIdentifier(name, in_source);
  return FailOnCharacter(at_);
}

// Like a string, a name without escapes is a view of the source.
bool Reader::ReadIdentifier(std::string_view& name, bool& in_source) {
  const std::size_t begin = at_;
  std::size_t at = at_;
  bool built = false;
  if (text_[at] == '\\') {
    unescaped_.clear();
    built = true;
    if (!ReadIdentifierEscape(at, true, unescaped_)) return false;
  } else {
    at += DecodeAt(text_, at).length;
  }
  std::size_t run = built ? at : begin;
  for (;;) {
    while (at < text_.size() && kAsciiIdentifierContinue[ByteAt(text_, at)]) ++at;
    if (at >= text_.size()) break;
    if (text_[at] == '\\') {
      if (!built) unescaped_.clear();
      built = true;
      unescaped_.append(text_.substr(run, at - run));
      if (!ReadIdentifierEscape(at, false, unescaped_)) return false;
      run = at;
      continue;
    }
    if (ByteAt(text_, at) < 0x80) break;
    const CodePoint cp = DecodeAt(text_, at);
    if (cp.value != 0x200C && cp.value != 0x200D && !IsIdContinue(cp.value)) break;
    at += cp.length;
  }
  if (built) {
    unescaped_.append(text_.substr(run, at - run));
    name = unescaped_;
  } else {
    name = text_.substr(begin, at - begin);
  }
  in_source = !built;
  at_ = at;
  return true;
}

// `at` is at the backslash; leaves it past the four hex digits.
bool Reader::ReadIdentifierEscape(std::size_t& at, bool first, std::string& out) {
  const std::size_t backslash = at;
  ++at;
  if (at >= text_.size() || text_[at] != 'u') return FailOnCharacter(at);
  ++at;
  char32_t cp = 0;
  if (!ReadHexDigits(at, 4, cp)) return false;
  const bool allowed = cp == '$' || cp == '_' ||
                       (first ? IsIdStart(cp) : (cp == 0x200C || cp == 0x200D || IsIdContinue(cp)));
  if (!allowed) return FailAt(backslash, "invalid identifier character");
  AppendUtf8(out, cp);
  return true;
}

}  // namespace

std::size_t LinesIn(std::string_view text) {
  std::size_t lines = 1;
  const char* const end = text.data() + text.size();
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at) ++lines;
  return lines;
}

std::expected<void, Fault> ReadInto(std::string_view text, Sink& sink) { return Reader(text, sink).Read(); }

}  // namespace functions::json5
