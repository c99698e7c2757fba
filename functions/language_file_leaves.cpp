#include "functions/language_file_leaves.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "functions/text_scan.hpp"

namespace functions {
namespace {

// Far below the reader's own limit, which is then the one to say where the file goes too deep.
constexpr std::size_t kMaxPlainDepth = 128;

constexpr bool IsIdStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
constexpr bool IsIdContinue(char c) { return IsIdStart(c) || (c >= '0' && c <= '9'); }

// The words that name nothing, as the reader takes them.
bool IsReservedWord(std::string_view word) {
  static constexpr std::string_view kReserved[] = {
      "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do", "else",
      "export", "extends", "finally", "for", "function", "if", "import", "in", "instanceof", "new", "return",
      "super", "switch", "this", "throw", "try", "typeof", "var", "void", "while", "with", "yield", "let",
      "static", "enum", "await", "implements", "package", "protected", "interface", "private", "public", "null",
      "true", "false"};
  return std::ranges::find(kReserved, word) != std::end(kReserved);
}

// The same by table, for the run of a name's characters: one look per byte.
constexpr std::array<bool, 256> kIdContinueBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0; c < 256; ++c) bytes[static_cast<std::size_t>(c)] = IsIdContinue(static_cast<char>(c));
  return bytes;
}();

// The bytes that start a token, after which there is no trivia to skip: ASCII but white
// space, the slash that may start a comment, and \v and \f, which are left to the reader.
constexpr std::array<bool, 256> kTokenBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0x21; c < 0x80; ++c) bytes[static_cast<std::size_t>(c)] = c != '/';
  for (int c = 0; c < 0x20; ++c) bytes[static_cast<std::size_t>(c)] = c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f';
  return bytes;
}();

// The white space that needs no closer look: space, tab and the line breaks of ASCII.
constexpr std::array<bool, 256> kPlainSpaceBytes = [] {
  std::array<bool, 256> bytes{};
  for (const unsigned char c : {' ', '\t', '\n', '\r'}) bytes[c] = true;
  return bytes;
}();

// The end of the run of a name's characters from `at` (ASCII letters, digits, _ and $).
// Sixteen bytes at a time where the processor can: keys are a good part of a file's bytes.
std::size_t NameEnd(std::string_view text, std::size_t at) {
#ifdef __SSE2__
  // Ranges by signed compares: a byte moved so that its range starts at -128 is in the range
  // when it is below -128 plus the range's size.
  const __m128i to_letters = _mm_set1_epi8(static_cast<char>(128 - 'a'));
  const __m128i letters_end = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i to_digits = _mm_set1_epi8(static_cast<char>(128 - '0'));
  const __m128i digits_end = _mm_set1_epi8(static_cast<char>(-128 + 10));
  const __m128i lower_case = _mm_set1_epi8(0x20);
  const __m128i underscore = _mm_set1_epi8('_');
  const __m128i dollar = _mm_set1_epi8('$');
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(bytes, lower_case), to_letters), letters_end);
    const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(bytes, to_digits), digits_end);
    const __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(bytes, underscore), _mm_cmpeq_epi8(bytes, dollar));
    const auto others = ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), sign))) & 0xFFFFu;
    if (others != 0) return at + static_cast<std::size_t>(std::countr_zero(others));
  }
#endif
  while (at < text.size() && kIdContinueBytes[static_cast<unsigned char>(text[at])]) ++at;
  return at;
}

class PlainReader {
 public:
  PlainReader(std::string_view text, FileSyntax syntax, PlainForms forms, LeafSink& sink)
      : text_(text),
        sink_(sink),
        json_(syntax == FileSyntax::kJson),
        typescript_(syntax == FileSyntax::kTypeScript),
        named_(forms == PlainForms::kNamedToo),
        string_control_(json_ ? ControlBytes::kStopRun : ControlBytes::kInText) {}

  bool File() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    if (json_) {
      if (!SkipTrivia() || Peek() != '{' || !Object(0, true) || !SkipTrivia()) return false;
      return at_ == text_.size();
    }
    if (!SkipTrivia()) return false;
    if (Peek() != 'e') return named_ && NamedFile();
    if (!Word("export") || !SkipTrivia() || !Word("default") || !SkipTrivia()) return false;
    if (Peek() != '{' || !Object(0, true)) return false;
    return EndOfFile();
  }

 private:
  // White space, comments and one semicolon at most, to the end.
  bool EndOfFile() {
    if (!SkipTrivia()) return false;
    if (Peek() == ';') {
      ++at_;
      if (!SkipTrivia()) return false;
    }
    return at_ == text_.size();
  }

  // The object given a name first, as a TypeScript module gives it its type:
  //   [import type { Name, … } from 'x';] const name[: Name] = { … }; export default name[;]
  // Every semicolon but the last is asked for: where a line break stands for one is the
  // reader's to tell.
  bool NamedFile() {
    std::vector<std::string_view> imported;
    while (typescript_ && Peek() == 'i') {
      if (!Word("import") || !SkipTrivia() || !Word("type") || !SkipTrivia() || Peek() != '{') return false;
      ++at_;
      do {
        std::string_view name;
        if (!SkipTrivia() || !Name(name) || !SkipTrivia()) return false;
        imported.push_back(name);
      } while (Peek() == ',' && (++at_, true));
      if (Peek() != '}') return false;
      ++at_;
      std::string_view from;
      std::string scratch;
      if (!SkipTrivia() || !Word("from") || !SkipTrivia() || (Peek() != '\'' && Peek() != '"') ||
          !String(from, scratch, false) || !SkipTrivia() || Peek() != ';') {
        return false;
      }
      ++at_;
      if (!SkipTrivia()) return false;
    }
    std::string_view name;
    if (!Word("const") || !SkipTrivia() || !Name(name) || !SkipTrivia()) return false;
    // A name imported and declared too is declared twice.
    if (std::ranges::find(imported, name) != imported.end()) return false;
    if (typescript_ && Peek() == ':') {
      std::string_view type;
      ++at_;
      if (!SkipTrivia() || !Name(type) || !SkipTrivia()) return false;
    }
    if (Peek() != '=') return false;
    ++at_;
    if (!SkipTrivia() || Peek() != '{' || !Object(0, true) || !SkipTrivia() || Peek() != ';') return false;
    ++at_;
    std::string_view exported;
    if (!SkipTrivia() || !Word("export") || !SkipTrivia() || !Word("default") || !SkipTrivia() || !Name(exported)) {
      return false;
    }
    return exported == name && EndOfFile();
  }

  // A name of ASCII letters, digits, _ and $ that is no reserved word.
  bool Name(std::string_view& name) {
    if (!IsIdStart(Peek())) return false;
    const std::size_t begin = at_;
    at_ = NameEnd(text_, at_);
    const char next = Peek();
    if (next == '\\' || static_cast<unsigned char>(next) >= 0x80) return false;
    name = text_.substr(begin, at_ - begin);
    return !IsReservedWord(name);
  }

  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  // A keyword standing alone: no character of a name follows it.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    const char next = Peek();
    return !IsIdContinue(next) && next != '\\' && static_cast<unsigned char>(next) < 0x80;
  }

  // White space and comments of ASCII alone; anything else there is left to the reader. JSON
  // has no comments.
  bool SkipTrivia() {
    // Mostly a token follows at once.
    if (at_ < text_.size() && kTokenBytes[static_cast<unsigned char>(text_[at_])]) return true;
    // Else mostly a line break and the spaces that indent the next member.
    if (at_ < text_.size() && text_[at_] == '\n') {
      std::size_t token = at_ + 1;
      while (token < text_.size() && text_[token] == ' ') ++token;
      if (token < text_.size() && kTokenBytes[static_cast<unsigned char>(text_[token])]) {
        at_ = token;
        return true;
      }
    }
    return SkipSomeTrivia();
  }
  bool SkipSomeTrivia() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (kPlainSpaceBytes[static_cast<unsigned char>(c)]) {
        ++at_;
      } else if (json_) {
        return c != '/' && static_cast<unsigned char>(c) < 0x80;
      } else if (c == '/' && Peek1() == '/') {
        // A line separator would end the comment too.
        while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') {
          if (text_[at_] == '\xE2') return false;
          ++at_;
        }
      } else if (c == '/' && Peek1() == '*') {
        const std::size_t close = text_.find("*/", at_ + 2);
        if (close == std::string_view::npos) return false;
        // The one place where a line of a merge conflict could stand and this reading go on: a
        // conflict always has its ======= line, which anywhere else stops it.
        if (text_.substr(at_, close - at_).find("=======") != std::string_view::npos) return false;
        at_ = close + 2;
      } else {
        // A byte beyond ASCII may be white space of another kind; \v and \f are rare enough.
        return static_cast<unsigned char>(c) < 0x80 && c != '\v' && c != '\f';
      }
    }
    return true;
  }
  char Peek1() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

  // A string literal at the cursor, into `out`: a view of the file when it holds no escape,
  // else of `scratch`. With `wanted` false it is only passed over. Mostly its first run ends at
  // its own quote.
  bool String(std::string_view& out, std::string& scratch, bool wanted) {
    const char quote = text_[at_];
    const std::size_t begin = at_ + 1;
    const std::size_t stop = PlainRunEnd(text_, begin, string_control_);
    if (stop == kNoPlainRunEnd) return false;
    at_ = stop;
    if (text_[stop] != quote) return StringPastStop(out, scratch, wanted, quote, begin);
    out = std::string_view(text_.data() + begin, stop - begin);
    ++at_;
    return true;
  }

  // The rest of the string literal that starts at `begin` (after its quote), from the stop at
  // the cursor that is not its quote.
  bool StringPastStop(std::string_view& out, std::string& scratch, bool wanted, char quote, std::size_t begin) {
    bool escaped = false;
    for (;;) {
      const char c = text_[at_];
      if (c == quote) {
        if (!escaped) {
          out = text_.substr(begin, at_ - begin);
        } else if (wanted) {
          scratch.append(text_.substr(run_, at_ - run_));
          out = scratch;
        }
        ++at_;
        return true;
      }
      if (c == '\'' || c == '"') {
        ++at_;
      } else if (c == '\\') {
        if (wanted) {
          if (!escaped) {
            scratch.clear();
            run_ = begin;
          }
          scratch.append(text_.substr(run_, at_ - run_));
          if (!Escape(scratch)) return false;
          run_ = at_;
        } else if (!Escape(scratch)) {
          return false;
        }
        escaped = true;
      } else {
        return false;  // a line break ends no string, and JSON's strings hold no control character
      }
      const std::size_t stop = PlainRunEnd(text_, at_, string_control_);
      if (stop == kNoPlainRunEnd) return false;
      at_ = stop;
    }
  }

  // The escape at the cursor (its backslash), appended to `out`: the one-letter escapes and
  // those that stand for their own character. Numbers, \x, \u and line continuations are the
  // reader's.
  bool Escape(std::string& out) {
    const char e = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
    // JSON has eight escapes besides \u: the quote, the backslash, the slash and five letters.
    if (json_ && std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return false;
    char decoded;
    switch (e) {
      case 'n': decoded = '\n'; break;
      case 't': decoded = '\t'; break;
      case 'r': decoded = '\r'; break;
      case 'b': decoded = '\b'; break;
      case 'f': decoded = '\f'; break;
      case 'v': decoded = '\v'; break;
      case 'x':
      case 'u':
      case '\n':
      case '\r':
      case '\0':
        return false;
      default:
        if ((e >= '0' && e <= '9') || static_cast<unsigned char>(e) >= 0x80) return false;
        decoded = e;
    }
    out.push_back(decoded);
    at_ += 2;
    return true;
  }

  // A member's key: a name of ASCII letters, or a string literal.
  bool Key(std::string_view& key) {
    const char c = Peek();
    if (c == '"' || (c == '\'' && !json_)) {
      if (!String(key, key_scratch_, true)) return false;
    } else if (IsIdStart(c) && !json_) {
      const std::size_t begin = at_;
      at_ = NameEnd(text_, at_);
      const char next = Peek();
      if (next == '\\' || static_cast<unsigned char>(next) >= 0x80) return false;
      key = text_.substr(begin, at_ - begin);
    } else {
      return false;
    }
    // It sets the prototype, where the reader knows what to do.
    return key != "__proto__";
  }

  // The object literal at the cursor; with `told` false its members are read past untold.
  bool Object(std::size_t depth, bool told) {
    if (depth > kMaxPlainDepth) return false;
    ++at_;
    for (;;) {
      if (!SkipTrivia()) return false;
      if (Peek() == '}') break;
      std::string_view key;
      if (!Key(key) || !SkipTrivia() || Peek() != ':') return false;
      ++at_;
      if (!SkipTrivia()) return false;
      const char c = Peek();
      if (c == '{') {
        const LeafSink::Next next = told ? sink_.Object(key) : LeafSink::Next::kSkip;
        if (next == LeafSink::Next::kStop) return false;
        if (!Object(depth + 1, next == LeafSink::Next::kDescend)) return false;
        if (next == LeafSink::Next::kDescend) sink_.Leave();
      } else if (c == '"' || (c == '\'' && !json_)) {
        std::string_view text;
        if (!String(text, text_scratch_, told)) return false;
        if (told && sink_.Text(key, text) == LeafSink::Next::kStop) return false;
      } else {
        return false;
      }
      if (!SkipTrivia()) return false;
      if (Peek() == ',') {
        ++at_;
        // JSON takes no comma before the brace.
        if (json_ && (!SkipTrivia() || Peek() == '}')) return false;
        continue;
      }
      if (Peek() != '}') return false;
    }
    ++at_;
    return true;
  }

  std::string_view text_;
  LeafSink& sink_;
  std::size_t at_ = 0;
  std::size_t run_ = 0;  // where the plain run after the last escape began
  std::string key_scratch_;
  std::string text_scratch_;
  bool json_ = false;  // strict JSON: double quotes, JSON's escapes, no comments, no comma before a brace
  bool typescript_ = false;
  bool named_ = false;  // the object may be named first
  ControlBytes string_control_;  // JSON's strings take no control character
};

}  // namespace

PlainRead ReadPlainLeaves(std::string_view bytes, FileSyntax syntax, LeafSink& sink, PlainForms forms) {
  // A file with conflict markers reads as nothing at all, which only the reader says; it needs
  // no search of its own here. Markers stand at the start of a line, and a line starts only
  // between tokens (no string this reading takes holds a line break), where none of <, |, = or >
  // is taken, or in a block comment, which is given up on when it holds =======.
  PlainReader reader(bytes, syntax, forms, sink);
  return reader.File() ? PlainRead::kRead : PlainRead::kNotPlain;
}

}  // namespace functions
