/*
 * Finds the tags of a text and holds a translation's tags against those counted in its source.
 * ScanTags stops at each "<", TagAt decides whether a tag starts there, and ForEachTag hands the
 * result to a visitor. SourceTags counts the source's tags by kind and name when it is built.
 * Match then compares a translation in fixed-size arrays, while Differences counts again in
 * vectors and words a reason, turning to NestingReason when the counts agree. A Tag holds views
 * into the scanned text, so SourceTags copies what it keeps into strings of its own.
 */
#include "functions/translation_check_tags.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "functions/translation_check_text.hpp"

namespace functions {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsTagNameChar(char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == '.' || c == ':'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::array<std::string_view, 13> kVoidElements = {"br",    "hr",   "img",  "input", "wbr",    "meta",  "link",
                                                             "area",  "base", "col",  "embed", "source", "track"};

// Lowers the name's letters but not the element's, so entries of kVoidElements must be in lower
// case. The lengths must agree too: "b" does not match "br".
bool IsVoidElement(std::string_view name) {
  return std::ranges::any_of(kVoidElements, [&](std::string_view element) {
    return std::ranges::equal(name, element, [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  });
}

// From just after an opening tag's name: where its ">" is, past attributes, or npos when no
// ">" ends it before another "<".
std::size_t OpeningTagEnd(std::string_view text, std::size_t at) {
  // The quote character that is open, or 0. Inside quotes "<" and ">" are part of a value; a quote
  // that never closes runs to the end of the text and gives npos.
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<') {
      return std::string_view::npos;
    } else if (c == '>') {
      return at;
    }
  }
  return std::string_view::npos;
}

// The tag that starts at `at` (a "<"), if one does: its kind and name, and `end` set past it.
bool TagAt(std::string_view text, std::size_t at, Tag& tag, std::size_t& end) {
  // Reads as '\0' past the end, which is in no character class tested here, so the loops below
  // stop on a text cut off inside a tag.
  const auto char_at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  std::size_t i = at + 1;
  const bool closing = char_at(i) == '/';
  if (closing) ++i;
  const std::size_t name_begin = i;
  const bool numbered = IsDigit(char_at(i));
  if (numbered) {
    while (IsDigit(char_at(i))) ++i;
  } else if (IsAsciiLetter(char_at(i))) {
    while (IsTagNameChar(char_at(i))) ++i;
  } else {
    return false;
  }
  // Filled in before the tag is known to be complete, so `tag` may be used only when the result is
  // true. `end` is left alone on failure, which ScanTags relies on.
  tag.name = text.substr(name_begin, i - name_begin);
  if (closing) {
    while (IsSpace(char_at(i))) ++i;
    if (char_at(i) != '>') return false;
    tag.kind = TagKind::kClose;
    end = i + 1;
  } else if (char_at(i) == '>' || (char_at(i) == '/' && char_at(i + 1) == '>')) {
    tag.kind = char_at(i) == '>' ? TagKind::kOpen : TagKind::kSelfClosing;
    end = i + (char_at(i) == '>' ? 1 : 2);
  } else if (!numbered && IsSpace(char_at(i))) {
    const std::size_t close = OpeningTagEnd(text, i);
    if (close == std::string_view::npos) return false;
    tag.kind = text[close - 1] == '/' ? TagKind::kSelfClosing : TagKind::kOpen;
    end = close + 1;
  } else {
    return false;
  }
  // Comes after the slash has been read, so that both ways of writing a void element get one kind
  // and count as the same tag. A closing tag with such a name stays kClose.
  if (tag.kind != TagKind::kClose && !numbered && IsVoidElement(tag.name)) tag.kind = TagKind::kVoid;
  tag.written = text.substr(at, end - at);
  return true;
}

// Beyond this many distinct tags in one source, or this deep a nesting, Match leaves the answer
// to Differences.
constexpr std::size_t kMatchedKeys = 64;
constexpr std::size_t kMatchedDepth = 32;

// One kind and name whose count in the translation, `found`, is not the source's, `expected`.
// `name` is a view into the source's keys or the translation, so both must outlive it.
struct Difference {
  TagKind kind;
  std::string_view name;
  std::string written;
  int expected = 0;
  int found = 0;
};

// What the tags of one text differ in, as a reason: an opening and a closing tag missing or
// added alike are quoted as one, "<0>…</0>".
std::string DifferencesReason(std::vector<Difference>& differences, std::string_view source_code) {
  // Marks closing tags already quoted together with their opening one, so that they are not told a
  // second time.
  std::vector<bool> taken(differences.size());
  std::vector<std::string> lacking, added, counted;
  for (std::size_t d = 0; d < differences.size(); ++d) {
    if (taken[d]) continue;
    const Difference& difference = differences[d];
    std::string quoted = difference.written;
    if (difference.kind == TagKind::kOpen) {
      for (std::size_t c = d + 1; c < differences.size(); ++c) {
        const Difference& close = differences[c];
        // Both counts must agree for a pair: with opening 1 expected, 0 found and closing 1
        // expected, 1 found, the opening tag alone is reported as lacking.
        if (!taken[c] && close.kind == TagKind::kClose && close.name == difference.name &&
            close.expected == difference.expected && close.found == difference.found) {
          quoted += "\u2026" + close.written;
          taken[c] = true;
          break;
        }
      }
    }
    if (difference.found == 0) {
      lacking.push_back(quoted);
    } else if (difference.expected == 0) {
      added.push_back(quoted);
    } else {
      counted.push_back("has " + quoted + " " + Times(difference.found) + ", where " + std::string(source_code) +
                        " has it " + Times(difference.expected));
    }
  }
  std::string reason;
  if (!lacking.empty()) reason = "lacks " + JoinedList(lacking) + ", which " + std::string(source_code) + " has";
  for (const std::string& part : counted) AppendReasonPart(reason, part);
  if (!added.empty()) AppendReasonPart(reason, "has " + JoinedList(added) + ", which " + std::string(source_code) + " does not");
  return reason;
}

// How the tags of `text` fail to nest, as a reason, or "".
std::string NestingReason(std::string_view text) {
  std::vector<Tag> open;
  std::string reason;
  ForEachTag(text, [&](const Tag& tag) {
    if (tag.kind == TagKind::kOpen) {
      open.push_back(tag);
    } else if (tag.kind == TagKind::kClose) {
      // Searches from the innermost open tag outwards, so a closing tag ends the nearest one of
      // its name.
      const auto match = std::find_if(open.rbegin(), open.rend(), [&](const Tag& o) { return o.name == tag.name; });
      if (match == open.rend()) {
        AppendReasonPart(reason, "closes " + std::string(tag.written) + ", which is not open");
      } else if (match != open.rbegin()) {
        AppendReasonPart(reason, "closes " + std::string(tag.written) + " while " + std::string(open.back().written) + " is open");
        // Removes just the matched tag: with a and b open, closing a leaves b on the stack, so a
        // later closing b is not reported as well. next() is needed because a reverse iterator's
        // base() points one element past it.
        open.erase(std::next(match).base());
      } else {
        open.pop_back();
      }
    }
  });
  for (const Tag& tag : open) AppendReasonPart(reason, "leaves " + std::string(tag.written) + " open");
  return reason;
}

}  // namespace

void ScanTags(std::string_view text, void* visit_context, void (*visit)(void* context, const Tag& tag)) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    Tag tag;
    std::size_t end = at + 1;
    if (TagAt(text, at, tag, end)) visit(visit_context, tag);
    // Past the whole tag, so a "<" in a quoted attribute is not scanned again; after a "<" that
    // starts no tag, just one character on.
    at = end;
  }
}

SourceTags::SourceTags(std::string_view source) {
  ForEachTag(source, [&](const Tag& tag) {
    // Keys stay in order of first appearance, which is also the order in which Differences tells
    // them.
    const int key = Find(tag.kind, tag.name);
    if (key >= 0) {
      ++keys_[key].count;
    } else {
      keys_.push_back({tag.kind, std::string(tag.name), std::string(tag.written), 1});
    }
  });
  nested_ = NestingReason(source).empty();
}

int SourceTags::Find(TagKind kind, std::string_view name) const {
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (keys_[k].kind == kind && keys_[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

bool SourceTags::Match(std::string_view translation) const {
  if (keys_.empty() && std::memchr(translation.data(), '<', translation.size()) == nullptr) return true;
  if (keys_.size() > kMatchedKeys) return false;
  // Indexed like keys_; the size check above keeps each index in range.
  std::array<std::uint32_t, kMatchedKeys> counts{};
  std::array<std::string_view, kMatchedDepth> open;
  std::size_t depth = 0;
  bool differs = false;
  ForEachTag(translation, [&](const Tag& tag) {
    const int key = Find(tag.kind, tag.name);
    if (key < 0) {
      differs = true;
      return;
    }
    ++counts[key];
    if (!nested_) return;
    if (tag.kind == TagKind::kOpen) {
      // A 33rd open tag does not fit. That proves no difference, but the false result sends the
      // caller to Differences, whose stack can grow.
      if (depth == kMatchedDepth) {
        differs = true;
      } else {
        open[depth++] = tag.name;
      }
    } else if (tag.kind == TagKind::kClose) {
      if (depth > 0 && open[depth - 1] == tag.name) {
        --depth;
      } else {
        differs = true;
      }
    }
  });
  if (differs || depth > 0) return false;
  // Also catches tags the translation lacks, as their counts are still 0.
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (counts[k] != static_cast<std::uint32_t>(keys_[k].count)) return false;
  }
  return true;
}

std::string SourceTags::Differences(std::string_view translation, std::string_view source_code) const {
  std::vector<int> counts(keys_.size());
  std::vector<Difference> differences;
  // Tags the source does not have, one entry per kind and name. With 0 expected they end up in the
  // "does not" part of the reason.
  std::vector<Difference> strangers;
  ForEachTag(translation, [&](const Tag& tag) {
    const int key = Find(tag.kind, tag.name);
    if (key >= 0) {
      ++counts[key];
      return;
    }
    const auto seen = std::ranges::find_if(strangers, [&](const Difference& d) { return d.kind == tag.kind && d.name == tag.name; });
    if (seen != strangers.end()) {
      ++seen->found;
    } else {
      strangers.push_back({tag.kind, tag.name, std::string(tag.written), 0, 1});
    }
  });
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    if (counts[k] != keys_[k].count) differences.push_back({keys_[k].kind, keys_[k].name, keys_[k].written, keys_[k].count, counts[k]});
  }
  differences.insert(differences.end(), strangers.begin(), strangers.end());
  if (!differences.empty()) return DifferencesReason(differences, source_code);
  return nested_ ? NestingReason(translation) : std::string();
}

}  // namespace functions
