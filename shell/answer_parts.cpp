#include "shell/answer_parts.hpp"

#include <optional>
#include <utility>

namespace shell {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Cutter {
 public:
  Cutter(std::string_view text, std::size_t piece_bytes) : text_(text), piece_bytes_(piece_bytes) {}

  std::optional<AnswerParts> Cut() {
    const auto end = Visit(SkipSpace(0));
    if (!end || SkipSpace(*end) != text_.size()) return std::nullopt;
    return std::move(parts_);
  }

 private:
  std::size_t SkipSpace(std::size_t at) const {
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    return at;
  }

  // `at` is on the opening quote; the position after the closing one.
  std::optional<std::size_t> SkipString(std::size_t at) const {
    for (++at; at < text_.size(); ++at) {
      if (text_[at] == '\\') ++at;
      else if (text_[at] == '"') return at + 1;
    }
    return std::nullopt;
  }

  // The position after the value that starts at `at`: brackets are matched, not checked for
  // kind, as the page's decoding checks the whole of every part anyway.
  std::optional<std::size_t> SkipValue(std::size_t at) const {
    if (at >= text_.size()) return std::nullopt;
    const char first = text_[at];
    if (first == '"') return SkipString(at);
    if (first != '[' && first != '{') {
      while (at < text_.size() && text_[at] != ',' && text_[at] != ']' && text_[at] != '}' && !IsSpace(text_[at])) ++at;
      return at;
    }
    std::size_t depth = 0;
    while (at < text_.size()) {
      const char c = text_[at];
      if (c == '"') {
        const auto after = SkipString(at);
        if (!after) return std::nullopt;
        at = *after;
        continue;
      }
      if (c == '[' || c == '{') ++depth;
      else if ((c == ']' || c == '}') && --depth == 0) return at + 1;
      ++at;
    }
    return std::nullopt;
  }

  std::string PathText() const {
    std::string path = "[";
    for (std::size_t i = 0; i < path_.size(); ++i) {
      if (i > 0) path.push_back(',');
      path.append(path_[i]);
    }
    path.push_back(']');
    return path;
  }

  std::optional<std::size_t> Visit(std::size_t at) {
    const auto end = SkipValue(at);
    if (!end) return std::nullopt;
    if (*end - at < piece_bytes_ || (text_[at] != '[' && text_[at] != '{')) {
      parts_.skeleton.append(text_.substr(at, *end - at));
      return end;
    }
    return text_[at] == '[' ? CutArray(at) : VisitObject(at);
  }

  std::optional<std::size_t> CutArray(std::size_t at) {
    parts_.skeleton.append("[]");
    const std::string path = PathText();
    ArrayRun run{.path = path, .elements = {}};
    std::size_t next = SkipSpace(at + 1);
    if (next < text_.size() && text_[next] == ']') return next + 1;
    while (true) {
      const auto end = SkipValue(next);
      if (!end) return std::nullopt;
      const auto element = text_.substr(next, *end - next);
      if (!run.elements.empty() && run.elements.size() + 1 + element.size() > piece_bytes_) {
        parts_.runs.push_back(std::exchange(run, ArrayRun{.path = path, .elements = {}}));
      }
      if (!run.elements.empty()) run.elements.push_back(',');
      run.elements.append(element);
      next = SkipSpace(*end);
      if (next >= text_.size()) return std::nullopt;
      if (text_[next] == ']') break;
      if (text_[next] != ',') return std::nullopt;
      next = SkipSpace(next + 1);
    }
    parts_.runs.push_back(std::move(run));
    return next + 1;
  }

  std::optional<std::size_t> VisitObject(std::size_t at) {
    parts_.skeleton.push_back('{');
    std::size_t next = SkipSpace(at + 1);
    if (next < text_.size() && text_[next] == '}') {
      parts_.skeleton.push_back('}');
      return next + 1;
    }
    while (true) {
      if (next >= text_.size() || text_[next] != '"') return std::nullopt;
      const auto key_end = SkipString(next);
      if (!key_end) return std::nullopt;
      const auto key = text_.substr(next, *key_end - next);
      parts_.skeleton.append(key);
      next = SkipSpace(*key_end);
      if (next >= text_.size() || text_[next] != ':') return std::nullopt;
      parts_.skeleton.push_back(':');
      path_.push_back(key);
      const auto end = Visit(SkipSpace(next + 1));
      path_.pop_back();
      if (!end) return std::nullopt;
      next = SkipSpace(*end);
      if (next >= text_.size()) return std::nullopt;
      if (text_[next] == '}') break;
      if (text_[next] != ',') return std::nullopt;
      parts_.skeleton.push_back(',');
      next = SkipSpace(next + 1);
    }
    parts_.skeleton.push_back('}');
    return next + 1;
  }

  std::string_view text_;
  std::size_t piece_bytes_;
  std::vector<std::string_view> path_;  // the raw key texts, quotes and escapes as written
  AnswerParts parts_;
};

}  // namespace

AnswerParts CutLargeArrays(std::string_view text, std::size_t piece_bytes) {
  if (auto parts = Cutter(text, piece_bytes).Cut()) return std::move(*parts);
  return AnswerParts{.skeleton = std::string(text), .runs = {}};
}

}  // namespace shell
