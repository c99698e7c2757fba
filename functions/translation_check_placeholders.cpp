/*
 * Finds the placeholders in a text and compares a translation's with those of its source. Scanner
 * goes through the text from start to end and calls back for each placeholder the chosen syntax
 * knows, going into the branches of plurals and selects. SourcePlaceholders runs it over the
 * source once and keeps each distinct style and name with its count. Match and Differences run it
 * over a translation and count by the place Find gives in that list: Match answers yes or no
 * without building text, Differences writes out what is lacking, miscounted or added.
 */
#include "functions/translation_check_placeholders.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "functions/translation_check_text.hpp"

namespace functions {
namespace {

// Branches within branches deeper than this are read as text: no message nests so deep, and a
// text built to do so must not run the reader out of stack.
constexpr int kMaxDepth = 16;

// These tests go by ASCII values alone: unlike those of <cctype> they do not hang on the locale,
// and they take bytes from 0x80 up even where char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Names may be of any script; a byte of a UTF-8 sequence is taken as part of one.
bool IsNameStart(char c) { return IsAsciiLetter(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80; }
// Dots and hyphens may stand inside a name but not begin it, as in "user.name" or "item-count".
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '.' || c == '-'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The space, a flag to C's printf, is left out: with it "100% sure" would hold the placeholder "%
// s".
bool IsPrintfFlag(char c) { return c == '-' || c == '+' || c == '0' || c == '#' || c == '\''; }
bool IsPrintfLength(char c) { return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't'; }
// strchr also finds the terminator, so the '\0' that Scanner::At gives past the end has to be
// ruled out first.
bool IsPrintfConversion(char c) { return c != '\0' && std::strchr("sdiuoxXfFeEgGaAcp@", c) != nullptr; }

// ICU's argument types; any other word after the comma makes the braces no argument, so that
// "{yes, no}" in running text is none.
std::optional<ArgumentKind> KindOfType(std::string_view type) {
  if (type == "plural") return ArgumentKind::kPlural;
  if (type == "select") return ArgumentKind::kSelect;
  if (type == "selectordinal") return ArgumentKind::kSelectOrdinal;
  for (const std::string_view simple : {"number", "date", "time", "spellout", "ordinal", "duration", "choice"}) {
    if (type == simple) return ArgumentKind::kSimple;
  }
  return std::nullopt;
}

// The bytes that may start something, by the syntax that looks for them.
enum : std::uint8_t { kBraceByte = 1, kPercentByte = 2, kColonByte = 4, kApostropheByte = 8 };
// One lookup per byte tells whether to stop: the entry is masked with the bits of the syntaxes in
// use, so a percent sign is passed like a letter when printf is off.
constexpr std::array<std::uint8_t, 256> kSpecialBytes = [] {
  std::array<std::uint8_t, 256> bytes{};
  bytes['{'] = bytes['}'] = kBraceByte;
  bytes['%'] = kPercentByte;
  bytes[':'] = kColonByte;
  bytes['\''] = kApostropheByte;
  return bytes;
}();

// Reads with one position, `at`, handed by reference from method to method. DoubleBrace, Argument
// and SimpleArgumentEnd move it only when they return true, so after a failure the next reading
// starts from the same brace. Each handler that Message calls moves it forward by at least a byte,
// which is what ends the loop.
class Scanner {
 public:
  Scanner(std::string_view text, PlaceholderSyntax syntax, void* context, void (*visit)(void*, const Placeholder&))
      : text_(text),
        syntax_(syntax),
        special_(kBraceByte | (syntax.printf ? kPercentByte : 0) | (syntax.colon ? kColonByte : 0) |
                 (syntax.icu ? kApostropheByte : 0)),
        context_(context),
        visit_(visit) {}

  void Run() {
    std::size_t at = 0;
    Message(at, 0, false);
  }

 private:
  // Past the end this gives '\0', which none of the character tests accept, so loops over At stop
  // there without a bound of their own.
  char At(std::size_t at) const { return at < text_.size() ? text_[at] : '\0'; }
  void SkipSpaces(std::size_t& at) const {
    while (IsSpace(At(at))) ++at;
  }

  void Emit(PlaceholderStyle style, ArgumentKind argument, std::size_t name_begin, std::size_t name_end,
            std::size_t begin, std::size_t end) const {
    const Placeholder placeholder{style, argument, text_.substr(name_begin, name_end - name_begin),
                                  text_.substr(begin, end - begin)};
    visit_(context_, placeholder);
  }

  // Reads message text from `at`: at depth 0 to the end, deeper to the '}' that closes the
  // branch, where it leaves `at`.
  void Message(std::size_t& at, int depth, bool plural) {
    while (at < text_.size()) {
      // Most of a text is words: passed at memchr's pace where only an opening brace matters.
      if (depth == 0 && special_ == kBraceByte) {
        // At depth 0 a closing brace means nothing, so passing over it here loses nothing.
        const void* brace = std::memchr(text_.data() + at, '{', text_.size() - at);
        if (brace == nullptr) {
          at = text_.size();
          return;
        }
        at = static_cast<const char*>(brace) - text_.data();
      } else {
        while (at < text_.size() && (kSpecialBytes[static_cast<unsigned char>(text_[at])] & special_) == 0) ++at;
        if (at == text_.size()) return;
      }
      switch (text_[at]) {
        case '{': Brace(at, depth); break;
        case '}':
          // Left on the brace, so that Argument can tell a closed branch from a text that ran out.
          if (depth > 0) return;
          ++at;
          break;
        case '%': syntax_.printf ? Percent(at) : void(++at); break;
        case ':': syntax_.colon ? Colon(at) : void(++at); break;
        case '\'': syntax_.icu ? Apostrophe(at, plural) : void(++at); break;
        default: ++at;
      }
    }
  }

  // ICU's apostrophe: '' is one, and one before a brace (or a # in a plural's branch) quotes
  // up to the next lone one.
  void Apostrophe(std::size_t& at, bool plural) const {
    const char next = At(at + 1);
    if (next == '\'') {
      at += 2;
      return;
    }
    // A bar opens a quote too. Any other apostrophe, as in "don't", is plain text.
    if (next != '{' && next != '}' && next != '|' && !(plural && next == '#')) {
      ++at;
      return;
    }
    // In "'{a''b}' {n}" the search finds the pair at 3 and goes on from 5, then finds the lone
    // apostrophe at 7 and leaves `at` at 8, so just {n} is read as an argument.
    for (std::size_t i = at + 1;;) {
      i = text_.find('\'', i);
      if (i == std::string_view::npos) {
        // A quote left open runs to the end of the text, and any branch around it ends there as
        // well.
        at = text_.size();
        return;
      }
      if (At(i + 1) != '\'') {
        at = i + 1;
        return;
      }
      i += 2;
    }
  }

  void Brace(std::size_t& at, int depth) {
    // Double braces are tried first, as Argument cannot start on a second brace. When both fail,
    // one brace is passed and the second gets its own try: "{{a} b}" still gives {a}.
    if (At(at + 1) == '{' && DoubleBrace(at)) return;
    if (Argument(at, depth)) return;
    ++at;
  }

  // A name, maybe typed with backslashes before it: [begin, end) all of it.
  bool IsName(std::size_t begin, std::size_t end) const {
    while (begin < end && text_[begin] == '\\') ++begin;
    // A digit may come first, so that {{0}} is read.
    if (begin == end || !(IsNameStart(text_[begin]) || IsDigit(text_[begin]))) return false;
    return std::all_of(text_.begin() + begin, text_.begin() + end, [](char c) { return IsNameChar(c); });
  }

  bool DoubleBrace(std::size_t& at) const {
    const std::size_t close = text_.find("}}", at + 2);
    if (close == std::string_view::npos) return false;
    // Braces in between mean that the "}}" belongs to something else, as in "{{a} {b}}", where the
    // two are then read as single ones.
    if (text_.substr(at + 2, close - at - 2).find_first_of("{}") != std::string_view::npos) return false;
    std::size_t begin = at + 2;
    SkipSpaces(begin);
    if (At(begin) == '-') {  // written unescaped
      ++begin;
      SkipSpaces(begin);
    }
    std::size_t end = begin;
    while (end < close && text_[end] != ',') ++end;  // a format after the comma
    while (end > begin && IsSpace(text_[end - 1])) --end;
    // For "{{ count, number }}" the range has been cut down to "count", while the whole text in
    // braces is reported as written.
    if (!IsName(begin, end)) return false;
    Emit(PlaceholderStyle::kDoubleBrace, ArgumentKind::kSimple, begin, end, at, close + 2);
    at = close + 2;
    return true;
  }

  // Reads "{name}", "{name, type}" with or without a style, and the types with branches. Until the
  // argument is reported, anything unexpected returns false and the brace counts as text.
  bool Argument(std::size_t& at, int depth) {
    std::size_t i = at + 1;
    SkipSpaces(i);
    // Taken before any backslashes, which so stay part of the name.
    const std::size_t name_begin = i;
    while (At(i) == '\\') ++i;
    // A number is digits alone: "{0abc}" stops at the "a" and is no argument.
    if (IsDigit(At(i))) {
      while (IsDigit(At(i))) ++i;
    } else if (IsNameStart(At(i))) {
      while (IsNameChar(At(i))) ++i;
    } else {
      return false;
    }
    const std::size_t name_end = i;
    SkipSpaces(i);
    if (At(i) == '}') {
      Emit(PlaceholderStyle::kBrace, ArgumentKind::kSimple, name_begin, name_end, at, i + 1);
      at = i + 1;
      return true;
    }
    if (At(i) != ',') return false;
    ++i;
    SkipSpaces(i);
    const std::size_t type_begin = i;
    while (IsAsciiLetter(At(i))) ++i;
    const std::optional<ArgumentKind> kind = KindOfType(text_.substr(type_begin, i - type_begin));
    if (!kind) return false;
    SkipSpaces(i);
    if (*kind == ArgumentKind::kSimple) return SimpleArgumentEnd(at, i, name_begin, name_end);
    // The limit holds for arguments with branches; simple ones are still read at the deepest
    // level.
    if (At(i) != ',' || depth >= kMaxDepth) return false;
    ++i;
    // Reported before its branches are read, so an outer argument comes ahead of those inside it,
    // and what counts as written is just the head, such as "{n, plural,". From here on the
    // argument stands, even if its branches break off.
    Emit(PlaceholderStyle::kBrace, *kind, name_begin, name_end, at, i);
    // Its branches: a selector ("one", "=0", "male") and a message in braces each, up to the
    // brace that closes the argument. Where one does not read so, the text goes on from there.
    for (;;) {
      SkipSpaces(i);
      if (i >= text_.size()) break;
      if (text_[i] == '}') {
        ++i;
        break;
      }
      // Read as a selector, "offset" would be followed by a colon instead of a brace and end the
      // branches.
      if (text_.substr(i).starts_with("offset:")) {
        i += 7;
        SkipSpaces(i);
        while (IsDigit(At(i))) ++i;
        continue;
      }
      const std::size_t selector = i;
      if (At(i) == '=') ++i;
      while (IsNameChar(At(i))) ++i;
      // Nothing was read, so going round again would never end.
      if (i == selector) break;
      SkipSpaces(i);
      if (At(i) != '{') break;
      ++i;
      // In plural and selectordinal branches an apostrophe before # quotes; in those of a select
      // it does not.
      Message(i, depth + 1, *kind != ArgumentKind::kSelect);
      // Message stops at the end of the text or on the closing brace; only in the second case is
      // there a brace to step over.
      if (i >= text_.size()) break;
      ++i;
    }
    at = std::max(i, at + 1);
    return true;
  }

  // After "{name, number": its end, or a style ("{d, date, short}") and then its end.
  bool SimpleArgumentEnd(std::size_t& at, std::size_t i, std::size_t name_begin, std::size_t name_end) const {
    if (At(i) == ',') {
      // `open` starts at 1 for the argument's own brace, and `i` is moved once more after the
      // brace that brings it to 0. For "{d, date, short}" that leaves it at 16, just past the end.
      for (int open = 1; open > 0; ++i) {
        if (i >= text_.size()) return false;
        if (text_[i] == '{') ++open;
        if (text_[i] == '}') --open;
      }
    } else if (At(i) == '}') {
      ++i;
    } else {
      return false;
    }
    Emit(PlaceholderStyle::kBrace, ArgumentKind::kSimple, name_begin, name_end, at, i);
    at = i;
    return true;
  }

  void Percent(std::size_t& at) const {
    std::size_t i = at + 1;
    if (At(i) == '%') {
      // Both signs go together; otherwise the second in "100%%s" would start a placeholder.
      at += 2;
      return;
    }
    PlaceholderStyle style = PlaceholderStyle::kPrintf;
    if (At(i) == '(') {
      const std::size_t close = text_.find(')', i);
      if (close == std::string_view::npos || !IsName(i + 1, close)) {
        ++at;
        return;
      }
      style = PlaceholderStyle::kPrintfNamed;
      i = close + 1;
    } else if (IsDigit(At(i))) {
      // Looks ahead with `j`, as digits are a position only before a dollar sign. "%1$s" is
      // positional, while in "%05d" they are read again below, 0 as a flag and 5 as the width.
      std::size_t j = i;
      while (IsDigit(At(j))) ++j;
      if (At(j) == '$') {
        style = PlaceholderStyle::kPrintfPositional;
        i = j + 1;
      }
    }
    while (IsPrintfFlag(At(i))) ++i;
    if (At(i) == '*') {
      ++i;
    } else {
      while (IsDigit(At(i))) ++i;
    }
    if (At(i) == '.') {
      ++i;
      if (At(i) == '*') {
        ++i;
      } else {
        while (IsDigit(At(i))) ++i;
      }
    }
    // Two at most, enough for "hh" and "ll".
    for (int length = 0; length < 2 && IsPrintfLength(At(i)); ++length) ++i;
    // Also ends a percent sign at the end of the text. Just the sign is passed, so what follows it
    // is read anew.
    if (!IsPrintfConversion(At(i))) {
      ++at;
      return;
    }
    ++i;
    if (style == PlaceholderStyle::kPrintf) {
      // The conversion letter alone is the name, so "%d", "%5d" and "%ld" count as the same
      // placeholder, while "%s" is another. Other printf styles go by their whole text: "%1$s" and
      // "%1$d" differ.
      Emit(style, ArgumentKind::kSimple, i - 1, i, at, i);
    } else {
      Emit(style, ArgumentKind::kSimple, at, i, at, i);
    }
    at = i;
  }

  void Colon(std::size_t& at) const {
    const char before = at > 0 ? text_[at - 1] : ' ';
    const bool after_word = IsAsciiLetter(before) || IsDigit(before) || before == '/' || before == ':' ||
                            static_cast<unsigned char>(before) >= 0x80;
    // A colon after a word, digit, slash or colon is punctuation, as in "12:30" or "Note:this";
    // ":name" at the start of the text or after a space is taken.
    if (after_word || !IsAsciiLetter(At(at + 1))) {
      ++at;
      return;
    }
    std::size_t i = at + 1;
    while (IsAsciiLetter(At(i)) || IsDigit(At(i)) || At(i) == '_') ++i;
    Emit(PlaceholderStyle::kColon, ArgumentKind::kSimple, at + 1, i, at, i);
    at = i;
  }

  std::string_view text_;
  PlaceholderSyntax syntax_;
  std::uint8_t special_;
  void* context_;
  void (*visit_)(void*, const Placeholder&);
};

// Beyond this many distinct placeholders in one source, Match leaves the answer to Differences.
constexpr std::size_t kMatchedKeys = 64;

}  // namespace

// Calls `visit` in the order of the text, on the caller's stack, with `visit_context` handed back
// as it came.
void ScanPlaceholders(std::string_view text, PlaceholderSyntax syntax, void* visit_context,
                      void (*visit)(void* context, const Placeholder& placeholder)) {
  Scanner(text, syntax, visit_context, visit).Run();
}

std::string QuotedPlaceholder(const Placeholder& placeholder) {
  // What was written of an argument with branches is just its head, so the name in braces is shown
  // instead.
  if (placeholder.argument != ArgumentKind::kSimple) return "{" + std::string(placeholder.name) + "}";
  return std::string(placeholder.written);
}

SourcePlaceholders::SourcePlaceholders(std::string_view source, PlaceholderSyntax syntax) {
  ForEachPlaceholder(source, syntax, [&](const Placeholder& placeholder) {
    // Style and name make the key, not the argument's kind: {n} and {n, plural, …} share one. The
    // text to show comes from the first of them.
    const int key = Find(placeholder);
    if (key >= 0) {
      ++keys_[key].count;
    } else {
      keys_.push_back({placeholder.style, std::string(placeholder.name), QuotedPlaceholder(placeholder), 1});
    }
  });
}

int SourcePlaceholders::Find(const Placeholder& placeholder) const {
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (keys_[k].style == placeholder.style && keys_[k].name == placeholder.name) return static_cast<int>(k);
  }
  return -1;
}

bool SourcePlaceholders::Match(std::string_view translation, PlaceholderSyntax syntax) const {
  const auto holds = [&](char c) { return std::memchr(translation.data(), c, translation.size()) != nullptr; };
  // A source without placeholders needs no scan if the translation has none of the bytes that
  // could start one.
  if (keys_.empty() && !holds('{') && !(syntax.printf && holds('%')) && !(syntax.colon && holds(':'))) return true;
  // The counts below are a fixed array, which spares an allocation; a larger source gets false,
  // which here means not settled.
  if (keys_.size() > kMatchedKeys) return false;
  std::array<std::uint32_t, kMatchedKeys> counts{};
  bool stranger = false;
  ForEachPlaceholder(translation, syntax, [&](const Placeholder& placeholder) {
    const int key = Find(placeholder);
    if (key < 0) {
      stranger = true;
    } else {
      ++counts[key];
    }
  });
  if (stranger) return false;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    // Named ones are a set: a language may say one twice, or where it needs it.
    const bool unnamed = keys_[k].style == PlaceholderStyle::kPrintf;
    // For a source "%s %s {n}", the translation "{n} %s %s {n}" matches, but "%s {n}" does not,
    // having "%s" once instead of twice.
    if (unnamed ? counts[k] != static_cast<std::uint32_t>(keys_[k].count) : counts[k] == 0) return false;
  }
  return true;
}

// Counts as Match does, but without its limit on keys, and stays empty where Match would return
// true. The parts come in a fixed order: lacking, miscounted, added.
std::string SourcePlaceholders::Differences(std::string_view translation, PlaceholderSyntax syntax,
                                            std::string_view source_code) const {
  std::vector<int> counts(keys_.size());
  std::vector<std::string> added;
  std::vector<Placeholder> strangers;
  ForEachPlaceholder(translation, syntax, [&](const Placeholder& placeholder) {
    const int key = Find(placeholder);
    if (key >= 0) {
      ++counts[key];
      return;
    }
    // A placeholder the source does not have is named once, however often the translation repeats
    // it.
    const bool seen = std::ranges::any_of(strangers, [&](const Placeholder& stranger) {
      return stranger.style == placeholder.style && stranger.name == placeholder.name;
    });
    if (!seen) {
      strangers.push_back(placeholder);
      added.push_back(QuotedPlaceholder(placeholder));
    }
  });

  std::vector<std::string> lacking;
  std::string reason;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (counts[k] == 0) lacking.push_back(keys_[k].quoted);
  }
  if (!lacking.empty()) reason = "lacks " + JoinedList(lacking) + ", which " + std::string(source_code) + " has";
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    // A count of 0 has been told as lacking already. Named and positional ones may be repeated, so
    // their counts are not compared.
    if (keys_[k].style == PlaceholderStyle::kPrintf && counts[k] > 0 && counts[k] != keys_[k].count) {
      AppendReasonPart(reason, "has " + keys_[k].quoted + " " + Times(counts[k]) + ", where " + std::string(source_code) +
                                   " has it " + Times(keys_[k].count));
    }
  }
  if (!added.empty()) AppendReasonPart(reason, "has " + JoinedList(added) + ", which " + std::string(source_code) + " does not");
  return reason;
}

}  // namespace functions
