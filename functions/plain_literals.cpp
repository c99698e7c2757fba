#include "functions/plain_literals.hpp"

#include <cstring>

#include "functions/json5_reader.hpp"

namespace functions {
namespace {

// Deeper than the quick reading goes: past this the file is not its kind.
constexpr std::size_t kMostDepth = 130;

constexpr bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

class LiteralScan {
 public:
  LiteralScan(std::string_view text, FileSyntax syntax) : text_(text), json_(syntax == FileSyntax::kJson) {}

  bool File() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    if (!SkipTrivia()) return false;
    if (!json_) {
      if (!Word("export") || !SkipTrivia() || !Word("default") || !SkipTrivia()) return false;
    }
    if (Peek() != '{' || !Object(0) || !SkipTrivia()) return false;
    if (!json_ && Peek() == ';') {
      ++at_;
      if (!SkipTrivia()) return false;
    }
    return at_ == text_.size();
  }

  std::vector<ObjectLiteral> Take() && { return std::move(objects_); }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return !IsNameByte(Peek());
  }

  // White space and, but in JSON, comments: those the quick reading passes over.
  bool SkipTrivia() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at_;
      } else if (c == '/' && !json_ && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        const std::size_t end = text_.find_first_of("\n\r", at_);
        at_ = end == std::string_view::npos ? text_.size() : end;
      } else if (c == '/' && !json_ && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
        const std::size_t close = text_.find("*/", at_ + 2);
        if (close == std::string_view::npos) return false;
        at_ = close + 2;
      } else {
        return true;
      }
    }
    return true;
  }

  // Past the string literal at the cursor. Its escapes are a backslash and one byte: the quick
  // reading takes no other.
  bool SkipString() {
    const char quote = text_[at_++];
    const void* found = std::memchr(text_.data() + at_, quote, text_.size() - at_);
    if (found == nullptr) return false;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    // Mostly a text holds no escape, and its closing quote is the first one met.
    if (std::memchr(text_.data() + at_, '\\', close - at_) == nullptr) {
      at_ = close + 1;
      return true;
    }
    for (; at_ < text_.size(); ++at_) {
      if (text_[at_] == '\\') {
        ++at_;
      } else if (text_[at_] == quote) {
        ++at_;
        return true;
      }
    }
    return false;
  }

  bool Quote(char c) const { return c == '"' || (c == '\'' && !json_); }

  // The object literal at the cursor, listed before those inside it as the reader lists them.
  bool Object(std::size_t depth) {
    if (depth > kMostDepth) return false;
    const std::size_t literal = objects_.size();
    objects_.push_back(ObjectLiteral{.open = at_, .close = 0, .entries = {}});
    std::vector<ObjectLiteral::Entry> entries;
    // A language file is mostly one member per line of its outermost object.
    if (depth == 0) entries.reserve(json5::LinesIn(text_.substr(at_)));
    ++at_;
    for (;;) {
      if (!SkipTrivia()) return false;
      if (Peek() == '}') break;
      ObjectLiteral::Entry entry;
      entry.begin = at_;
      const char c = Peek();
      if (Quote(c)) {
        entry.key_quote = c;
        if (!SkipString()) return false;
      } else if (IsNameByte(c) && !json_) {
        while (at_ < text_.size() && IsNameByte(text_[at_])) ++at_;
      } else {
        return false;
      }
      if (!SkipTrivia() || Peek() != ':') return false;
      ++at_;
      if (!SkipTrivia()) return false;
      entry.value_begin = at_;
      const char v = Peek();
      if (v == '{') {
        if (!Object(depth + 1)) return false;
      } else if (Quote(v)) {
        if (!SkipString()) return false;
      } else {
        return false;
      }
      entry.value_end = at_;
      if (!SkipTrivia()) return false;
      entry.end = entry.value_end;
      if (Peek() == ',') {
        ++at_;
        entry.end = at_;
        entries.push_back(entry);
        continue;
      }
      entries.push_back(entry);
      if (Peek() != '}') return false;
    }
    ObjectLiteral& written = objects_[literal];
    written.close = at_++;
    written.entries = std::move(entries);
    return true;
  }

  std::string_view text_;
  bool json_ = false;
  std::size_t at_ = 0;
  std::vector<ObjectLiteral> objects_;
};

}  // namespace

std::optional<std::vector<ObjectLiteral>> PlainObjectLiterals(std::string_view bytes, FileSyntax syntax) {
  LiteralScan scan(bytes, syntax);
  if (!scan.File()) return std::nullopt;
  return std::move(scan).Take();
}

}  // namespace functions
