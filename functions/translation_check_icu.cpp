#include "functions/translation_check_icu.hpp"

#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/parseerr.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <optional>

#include "functions/translation_check_text.hpp"

namespace functions {
namespace {

constexpr std::array<std::string_view, 6> kCategories = {"zero", "one", "two", "few", "many", "other"};

int CategoryOf(const icu::UnicodeString& keyword) {
  std::string name;
  keyword.toUTF8String(name);
  const auto found = std::ranges::find(kCategories, name);
  return found == kCategories.end() ? -1 : static_cast<int>(found - kCategories.begin());
}

// The numbers whose categories are asked for: the rules of every language repeat within the
// last two or three digits of a whole number.
constexpr int kWholeNumbersAsked = 1000;

std::uint8_t WholeNumberCategories(std::string_view language_code, UPluralType type) {
  std::string tag(language_code);
  std::ranges::replace(tag, '_', '-');
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  status = U_ZERO_ERROR;
  const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(U_SUCCESS(status) ? locale : icu::Locale::getRoot(), type, status));
  const std::uint8_t other = 1 << 5;
  if (U_FAILURE(status) || !rules) return other;
  std::uint8_t categories = other;
  for (int n = 0; n <= kWholeNumbersAsked; ++n) {
    const int category = CategoryOf(rules->select(static_cast<std::int32_t>(n)));
    if (category >= 0) categories |= static_cast<std::uint8_t>(1 << category);
  }
  return categories;
}

// Whether the braces of `message` pair up, ICU's quoting aside. ICU reports a brace left open
// where the argument it belongs to stops reading, which points the reader at the wrong place.
bool BracesPair(std::string_view message) {
  int open = 0;
  bool quoted = false;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char c = message[at];
    if (c == '\'' && at + 1 < message.size() && message[at + 1] == '\'') {
      ++at;
    } else if (c == '\'' && (quoted || (at + 1 < message.size() && (message[at + 1] == '{' || message[at + 1] == '}')))) {
      quoted = !quoted;
    } else if (!quoted && c == '{') {
      ++open;
    } else if (!quoted && c == '}' && --open < 0) {
      return false;
    }
  }
  return open == 0;
}

std::string ParseErrorText(std::string_view message, UErrorCode status, const UParseError& where) {
  if (status == U_PATTERN_SYNTAX_ERROR && !BracesPair(message)) status = U_UNMATCHED_BRACES;
  std::string after;
  icu::UnicodeString(where.postContext).toUTF8String(after);
  switch (status) {
    case U_UNMATCHED_BRACES: return "unmatched braces";
    case U_PATTERN_SYNTAX_ERROR:
      return after.empty() ? "it ends too early" : "a syntax error at \u201c" + after + "\u201d";
    case U_DEFAULT_KEYWORD_MISSING: return "a plural or select has no other branch";
    case U_DUPLICATE_KEYWORD: return "a plural or select has a branch twice";
    case U_ARGUMENT_TYPE_MISMATCH: return "an argument has a type ICU does not know";
    case U_NUMBER_ARG_OUTOFBOUNDS_ERROR: return "an argument number is too large";
    case U_INDEX_OUTOFBOUNDS_ERROR: return "it is too long";
    default: return u_errorName(status);
  }
}

std::optional<ArgumentKind> KindOf(UMessagePatternArgType type) {
  switch (type) {
    case UMSGPAT_ARG_TYPE_PLURAL: return ArgumentKind::kPlural;
    case UMSGPAT_ARG_TYPE_SELECT: return ArgumentKind::kSelect;
    case UMSGPAT_ARG_TYPE_SELECTORDINAL: return ArgumentKind::kSelectOrdinal;
    default: return std::nullopt;
  }
}

std::string_view KindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kPlural: return "plural";
    case ArgumentKind::kSelect: return "select";
    case ArgumentKind::kSelectOrdinal: return "selectordinal";
    case ArgumentKind::kSimple: break;
  }
  return "argument";
}

std::string PartText(const icu::MessagePattern& pattern, const icu::MessagePattern::Part& part) {
  std::string text;
  pattern.getPatternString().tempSubString(part.getIndex(), part.getLength()).toUTF8String(text);
  return text;
}

// An argument with branches as the parsed message holds it: its name, kind, and the categories
// its branches name (explicit values such as =0 aside).
struct ParsedArgument {
  IcuArgument argument;
  std::uint8_t categories = 0;
};

std::vector<ParsedArgument> ArgumentsOf(const icu::MessagePattern& pattern) {
  std::vector<ParsedArgument> arguments;
  const int count = pattern.countParts();
  for (int i = 0; i + 1 < count; ++i) {
    const icu::MessagePattern::Part& start = pattern.getPart(i);
    if (start.getType() != UMSGPAT_PART_TYPE_ARG_START) continue;
    const std::optional<ArgumentKind> kind = KindOf(start.getArgType());
    if (!kind) continue;
    ParsedArgument parsed{{PartText(pattern, pattern.getPart(i + 1)), *kind}, 0};
    const int limit = pattern.getLimitPartIndex(i);
    for (int j = i + 2; j < limit; ++j) {
      const icu::MessagePattern::Part& part = pattern.getPart(j);
      if (part.getType() == UMSGPAT_PART_TYPE_MSG_START) {
        j = pattern.getLimitPartIndex(j);  // the branch's own arguments are met by the outer loop
      } else if (part.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR) {
        const int category = CategoryOf(pattern.getPatternString().tempSubString(part.getIndex(), part.getLength()));
        if (category >= 0) parsed.categories |= static_cast<std::uint8_t>(1 << category);
      }
    }
    arguments.push_back(std::move(parsed));
  }
  return arguments;
}

std::string CategoryList(std::uint8_t categories) {
  std::vector<std::string> names;
  for (std::size_t c = 0; c < kCategories.size(); ++c) {
    if (categories & (1 << c)) names.emplace_back(kCategories[c]);
  }
  return JoinedList(names);
}

}  // namespace

struct IcuMessageCheck::State {
  UErrorCode made = U_ZERO_ERROR;  // an empty pattern is made without fail
  icu::MessagePattern pattern{made};
  std::optional<std::uint8_t> cardinal;
  std::optional<std::uint8_t> ordinal;
};

std::vector<IcuArgument> IcuArgumentsOf(std::string_view message) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  const icu::MessagePattern pattern(icu::UnicodeString::fromUTF8(message), &where, status);
  std::vector<IcuArgument> arguments;
  if (U_FAILURE(status)) return arguments;
  for (ParsedArgument& parsed : ArgumentsOf(pattern)) {
    if (std::ranges::find(arguments, parsed.argument) == arguments.end()) arguments.push_back(std::move(parsed.argument));
  }
  return arguments;
}

IcuMessageCheck::IcuMessageCheck(std::string_view language_code)
    : language_code_(language_code), state_(std::make_unique<State>()) {}
IcuMessageCheck::~IcuMessageCheck() = default;
IcuMessageCheck::IcuMessageCheck(IcuMessageCheck&&) noexcept = default;
IcuMessageCheck& IcuMessageCheck::operator=(IcuMessageCheck&&) noexcept = default;

std::uint8_t IcuMessageCheck::CardinalCategories() const {
  if (!state_->cardinal) state_->cardinal = WholeNumberCategories(language_code_, UPLURAL_TYPE_CARDINAL);
  return *state_->cardinal;
}

std::uint8_t IcuMessageCheck::OrdinalCategories() const {
  if (!state_->ordinal) state_->ordinal = WholeNumberCategories(language_code_, UPLURAL_TYPE_ORDINAL);
  return *state_->ordinal;
}

std::string IcuMessageCheck::Differences(const std::vector<IcuArgument>& source_arguments, std::string_view translation,
                                         std::string_view source_code) const {
  if (source_arguments.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  icu::MessagePattern& pattern = state_->pattern;
  pattern.parse(icu::UnicodeString::fromUTF8(translation), &where, status);
  if (U_FAILURE(status)) return "does not read as an ICU message: " + ParseErrorText(translation, status, where);

  const std::vector<ParsedArgument> arguments = ArgumentsOf(pattern);
  std::string reason;
  for (const IcuArgument& wanted : source_arguments) {
    if (std::ranges::none_of(arguments, [&](const ParsedArgument& parsed) { return parsed.argument == wanted; })) {
      AppendReasonPart(reason, "lacks the " + std::string(KindName(wanted.kind)) + " {" + wanted.name + "}, which " +
                                   std::string(source_code) + " has");
    }
  }
  for (const ParsedArgument& parsed : arguments) {
    const ArgumentKind kind = parsed.argument.kind;
    if (kind == ArgumentKind::kSelect) continue;
    const std::uint8_t needed = kind == ArgumentKind::kPlural ? CardinalCategories() : OrdinalCategories();
    const std::uint8_t lacking = needed & ~parsed.categories;
    if (lacking == 0) continue;
    // A plural met again in another branch of a select says the same, once.
    const std::string part = "{" + parsed.argument.name + "} " + std::string(KindName(kind)) + " lacks " +
                             CategoryList(lacking) + ", which " + language_code_ + " needs";
    if (reason.find(part) == std::string::npos) AppendReasonPart(reason, part);
  }
  return reason;
}

}  // namespace functions
