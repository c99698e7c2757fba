#include "functions/translation_checks.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "functions/translation_check_text.hpp"

namespace functions {
namespace {

std::string_view PrimaryLanguage(std::string_view code) { return code.substr(0, code.find_first_of("_-")); }

bool SamePrimaryLanguage(std::string_view a, std::string_view b) {
  return std::ranges::equal(PrimaryLanguage(a), PrimaryLanguage(b), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// `text` with its placeholders and tags blanked out: "{{count}}", "%s" and "<0>…</0>" are the
// same in every language, and "CNAME: {{cname}}" is as much a name as "CNAME".
std::string WithoutMarkup(std::string_view text, PlaceholderSyntax syntax) {
  std::string bare(text);
  const auto blank = [&](std::string_view part) {
    std::fill_n(bare.begin() + (part.data() - text.data()), part.size(), ' ');
  };
  ForEachPlaceholder(text, syntax, [&](const Placeholder& placeholder) { blank(placeholder.written); });
  ForEachTag(text, [&](const Tag& tag) { blank(tag.written); });
  return bare;
}

void DescribeEnd(std::string& reason, std::uint8_t source_run, std::uint8_t run, bool at_start, std::string_view source_code) {
  const std::string_view verb = at_start ? "start" : "end";
  for (const auto& [bit, what] : {std::pair{kSpaceRun, "space"}, std::pair{kLineBreakRun, "line break"}}) {
    const bool has = (run & bit) != 0;
    const bool source_has = (source_run & bit) != 0;
    if (has && !source_has) {
      AppendReasonPart(reason, std::string(verb) + "s with a " + what + ", which " + std::string(source_code) + " does not");
    } else if (!has && source_has) {
      AppendReasonPart(reason, "does not " + std::string(verb) + " with the " + what + " that " + std::string(source_code) + " " +
                                   std::string(verb) + "s with");
    }
  }
}

// Whether `text` holds a byte that may start a placeholder of any style a source is read for
// ("{", "%", ":") or a tag ("<"). Without one, the full readings of the text find nothing.
bool MayHoldMarkup(std::string_view text) {
  static constexpr auto kStarts = [] {
    std::array<bool, 256> starts{};
    starts['{'] = starts['%'] = starts[':'] = starts['<'] = true;
    return starts;
  }();
  return std::ranges::any_of(text, [](char c) { return kStarts[static_cast<unsigned char>(c)]; });
}

// The empty finding of a translation that holds nothing but white space; rare, kept out of the
// way of the usual path.
[[gnu::cold]] void AddEmpty(std::string_view translation, std::vector<Finding>& out) {
  out.push_back({FindingKind::kEmpty, translation.empty() ? "is empty" : "holds only spaces"});
}

// SamenessMatters of a text without placeholders and tags, whose bare form is itself.
bool PlainSamenessMatters(std::string_view text) { return HasLetters(text) && !ReadsTheSameEverywhere(text); }

}  // namespace

std::optional<PlainSource> PlainSource::Of(std::string_view text) {
  if (MayHoldMarkup(text) || IsBlank(text)) return std::nullopt;
  return PlainSource{text, LeadingWhitespace(text), TrailingWhitespace(text)};
}

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kPlaceholder: return "placeholder";
    case FindingKind::kIcu: return "icu";
    case FindingKind::kTag: return "tag";
    case FindingKind::kEmpty: return "empty";
    case FindingKind::kSpaces: return "spaces";
    case FindingKind::kIdentical: return "identical";
  }
  return "";
}

std::optional<FindingKind> FindingKindOfName(std::string_view name) {
  for (const FindingKind kind : kFindingKinds) {
    if (FindingKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

bool IsHardFinding(FindingKind kind) {
  return kind == FindingKind::kPlaceholder || kind == FindingKind::kIcu || kind == FindingKind::kTag ||
         kind == FindingKind::kEmpty;
}

SourceText::SourceText(std::string_view text) : text_(text), blank_(IsBlank(text)) {
  leading_ = LeadingWhitespace(text_);
  trailing_ = TrailingWhitespace(text_);
  if (!MayHoldMarkup(text_)) return;
  // Which styles it uses, all looked for; only those are looked for in its translations.
  bool branches = false;
  ForEachPlaceholder(text_, {.printf = true, .colon = true, .icu = false}, [&](const Placeholder& placeholder) {
    syntax_.printf |= placeholder.style == PlaceholderStyle::kPrintf || placeholder.style == PlaceholderStyle::kPrintfNamed ||
                      placeholder.style == PlaceholderStyle::kPrintfPositional;
    syntax_.colon |= placeholder.style == PlaceholderStyle::kColon;
    branches |= placeholder.argument != ArgumentKind::kSimple;
  });
  if (branches) {
    icu_arguments_ = IcuArgumentsOf(text_);
    syntax_.icu = !icu_arguments_.empty();
  }
  placeholders_ = SourcePlaceholders(text_, syntax_);
  tags_ = SourceTags(text_);
}

bool SourceText::SamenessMatters() const {
  if (blank_) return false;
  const std::string bare = WithoutMarkup(text_, syntax_);
  return HasLetters(bare) && !ReadsTheSameEverywhere(text_) && !ReadsTheSameEverywhere(bare);
}

TranslationChecker::TranslationChecker(std::string_view source_code, std::string_view language_code)
    : source_code_(source_code), same_language_(SamePrimaryLanguage(source_code, language_code)), icu_(language_code) {}

void TranslationChecker::Check(const PlainSource& source, std::string_view translation, std::vector<Finding>& out) const {
  const bool no_leading = SurelyNoLeadingWhitespace(translation);
  const bool no_trailing = SurelyNoTrailingWhitespace(translation);
  if (!no_leading && IsBlank(translation)) {
    AddEmpty(translation, out);
    return;
  }
  // A translation that adds a brace or a tag to a plain source is rare: its findings are the
  // full reading's.
  const auto holds = [&](char c) { return std::memchr(translation.data(), c, translation.size()) != nullptr; };
  if (holds('{') || holds('<')) {
    Check(SourceText(source.text), translation, out);
    return;
  }
  CheckSpaces(source.leading, source.trailing, translation, no_leading, no_trailing, out);
  if (!same_language_ && translation == source.text && PlainSamenessMatters(source.text)) {
    out.push_back({FindingKind::kIdentical, "reads the same as " + source_code_});
  }
}

void TranslationChecker::Check(const SourceText& source, std::string_view translation, std::vector<Finding>& out) const {
  if (source.blank_) return;
  // Most translations show at their first and last bytes that they hold no white space there.
  const bool no_leading = SurelyNoLeadingWhitespace(translation);
  const bool no_trailing = SurelyNoTrailingWhitespace(translation);
  // An empty translation says all there is to say about it.
  if (!no_leading && IsBlank(translation)) {
    AddEmpty(translation, out);
    return;
  }
  if (!source.placeholders_.Match(translation, source.syntax_)) {
    std::string reason = source.placeholders_.Differences(translation, source.syntax_, source_code_);
    if (!reason.empty()) out.push_back({FindingKind::kPlaceholder, std::move(reason)});
  }
  if (!source.icu_arguments_.empty()) {
    std::string reason = icu_.Differences(source.icu_arguments_, translation, source_code_);
    if (!reason.empty()) out.push_back({FindingKind::kIcu, std::move(reason)});
  }
  if (!source.tags_.Match(translation)) {
    std::string reason = source.tags_.Differences(translation, source_code_);
    if (!reason.empty()) out.push_back({FindingKind::kTag, std::move(reason)});
  }
  CheckSpaces(source.leading_, source.trailing_, translation, no_leading, no_trailing, out);
  // Asked only of a translation that reads the same: few do, and every source text would pay.
  if (!same_language_ && translation == source.text_ && source.SamenessMatters()) {
    out.push_back({FindingKind::kIdentical, "reads the same as " + source_code_});
  }
}

void TranslationChecker::CheckSpaces(std::uint8_t source_leading, std::uint8_t source_trailing,
                                     std::string_view translation, bool no_leading, bool no_trailing,
                                     std::vector<Finding>& out) const {
  const std::uint8_t leading = no_leading ? std::uint8_t{kNoWhitespace} : LeadingWhitespace(translation);
  const std::uint8_t trailing = no_trailing ? std::uint8_t{kNoWhitespace} : TrailingWhitespace(translation);
  if (leading == source_leading && trailing == source_trailing) return;
  std::string reason;
  DescribeEnd(reason, source_leading, leading, true, source_code_);
  DescribeEnd(reason, source_trailing, trailing, false, source_code_);
  out.push_back({FindingKind::kSpaces, std::move(reason)});
}

}  // namespace functions
