/*
 * Checks translations of ICU messages against the plural and select arguments of their source.
 * IcuArgumentsOf parses a source and lists those arguments; Differences takes that list, parses a
 * translation, walks its arguments once to settle the good case without building text, and walks
 * them again to write the reason when something is amiss. Both go through ForEachArgument, which
 * hands over plural categories as a byte with one bit per category. What a language needs is
 * worked out from ICU's rules on first use and kept in State, which also lends its pattern and
 * text buffer to one translation after another.
 */
#include "functions/translation_check_icu.hpp"

#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/parseerr.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <optional>

#include "functions/translation_check_text.hpp"

namespace functions {
namespace {

constexpr std::array<std::string_view, 6> kCategories = {"zero", "one", "two", "few", "many", "other"};
// In the order of kCategories, since a place in either array is also the bit in a category mask:
// "few" stands at 3 and is 1 << 3 = 8.
constexpr std::array<std::u16string_view, 6> kCategoriesUtf16 = {u"zero", u"one", u"two", u"few", u"many", u"other"};

// The category that [start, start + length) of `text` names, or -1 (an explicit value, "=0").
int CategoryIn(const icu::UnicodeString& text, std::int32_t start, std::int32_t length) {
  const std::u16string_view part(text.getBuffer() + start, static_cast<std::size_t>(length));
  const auto found = std::ranges::find(kCategoriesUtf16, part);
  return found == kCategoriesUtf16.end() ? -1 : static_cast<int>(found - kCategoriesUtf16.begin());
}

int CategoryOf(const icu::UnicodeString& keyword) { return CategoryIn(keyword, 0, keyword.length()); }

// The numbers whose categories are asked for: the rules of every language repeat within the
// last two or three digits of a whole number.
constexpr int kWholeNumbersAsked = 1000;

// Asks the rules for the category of each whole number from 0 to 1000 and gathers the answers as
// bits. English cardinals give "one" for 1 and "other" for the rest, so 2 | 32 = 34.
std::uint8_t WholeNumberCategories(std::string_view language_code, UPluralType type) {
  std::string tag(language_code);
  // Codes come as "pl_PL", while a language tag parts its pieces with hyphens.
  std::ranges::replace(tag, '_', '-');
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  status = U_ZERO_ERROR;
  const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(U_SUCCESS(status) ? locale : icu::Locale::getRoot(), type, status));
  // The bit of "other", at place 5. It is set before any number is asked, since ICU wants that
  // branch even where whole numbers never reach it, as in Polish, and it is the whole answer when
  // the rules cannot be had.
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
    // A doubled apostrophe is a literal one inside quotes and outside them, so both are passed
    // without switching `quoted`. In "'{''}'" the first opens the quote, the pair in the middle
    // changes nothing, the last closes it, and no brace is counted.
    if (c == '\'' && at + 1 < message.size() && message[at + 1] == '\'') {
      ++at;
    } else if (c == '\'' && (quoted || (at + 1 < message.size() && (message[at + 1] == '{' || message[at + 1] == '}')))) {
      quoted = !quoted;
    } else if (!quoted && c == '{') {
      ++open;
    } else if (!quoted && c == '}' && --open < 0) {
      // A closing brace ahead of its opening one fails at once; counted to the end, "}{" would
      // come out even.
      return false;
    }
  }
  return open == 0;
}

std::string ParseErrorText(std::string_view message, UErrorCode status, const UParseError& where) {
  // A bare syntax error is looked at again, so that a message whose braces do not pair is told as
  // such. Other codes keep their own wording.
  if (status == U_PATTERN_SYNTAX_ERROR && !BracesPair(message)) status = U_UNMATCHED_BRACES;
  std::string after;
  icu::UnicodeString(where.postContext).toUTF8String(after);
  switch (status) {
    case U_UNMATCHED_BRACES: return "unmatched braces";
    case U_PATTERN_SYNTAX_ERROR:
      // ICU gives the text after the fault as context; with none left, the message broke off at
      // its end.
      return after.empty() ? "it ends too early" : "a syntax error at \u201c" + after + "\u201d";
    case U_DEFAULT_KEYWORD_MISSING: return "a plural or select has no other branch";
    case U_DUPLICATE_KEYWORD: return "a plural or select has a branch twice";
    case U_ARGUMENT_TYPE_MISMATCH: return "an argument has a type ICU does not know";
    case U_NUMBER_ARG_OUTOFBOUNDS_ERROR: return "an argument number is too large";
    case U_INDEX_OUTOFBOUNDS_ERROR: return "it is too long";
    default: return u_errorName(status);
  }
}

// Types without plural or select branches give nothing, and ForEachArgument passes over them.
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
  // A part is a place and a length in the pattern string. The substring only borrows from that
  // string, so it is converted at once.
  pattern.getPatternString().tempSubString(part.getIndex(), part.getLength()).toUTF8String(text);
  return text;
}

// Calls `visit(kind, name, categories)` for each argument with branches of a parsed message:
// its kind, the part that names it, and the categories its branches name (explicit values such
// as =0 aside), in the message's order, those within branches too.
template <typename Visit>
void ForEachArgument(const icu::MessagePattern& pattern, Visit&& visit) {
  const int count = pattern.countParts();
  const icu::UnicodeString& text = pattern.getPatternString();
  for (int i = 0; i + 1 < count; ++i) {
    const icu::MessagePattern::Part& start = pattern.getPart(i);
    if (start.getType() != UMSGPAT_PART_TYPE_ARG_START) continue;
    const std::optional<ArgumentKind> kind = KindOf(start.getArgType());
    if (!kind) continue;
    std::uint8_t categories = 0;
    // The parts run from the argument's start over its name and selectors to this limit, each
    // branch being a message with a start and a limit of its own. For {n, plural, =0 {none} one
    // {#} other {#}} the loop meets "=0", which sets no bit, then "one" and "other", which make 2
    // | 32 = 34.
    const int limit = pattern.getLimitPartIndex(i);
    for (int j = i + 2; j < limit; ++j) {
      const icu::MessagePattern::Part& part = pattern.getPart(j);
      if (part.getType() == UMSGPAT_PART_TYPE_MSG_START) {
        j = pattern.getLimitPartIndex(j);  // the branch's own arguments are met by the outer loop
      } else if (part.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR) {
        const int category = CategoryIn(text, part.getIndex(), part.getLength());
        if (category >= 0) categories |= static_cast<std::uint8_t>(1 << category);
      }
    }
    visit(*kind, pattern.getPart(i + 1), categories);
  }
}

// Compares in UTF-16 straight in the pattern's buffer, so that the first walk of Differences
// converts no names.
bool NameIs(const icu::MessagePattern& pattern, const icu::MessagePattern::Part& name, const std::u16string& wanted) {
  return std::u16string_view(pattern.getPatternString().getBuffer() + name.getIndex(), static_cast<std::size_t>(name.getLength())) ==
         wanted;
}

std::string CategoryList(std::uint8_t categories) {
  std::vector<std::string> names;
  // From the lowest bit up, so the names come in the order of kCategories: 24 is 8 | 16 and reads
  // few, many.
  for (std::size_t c = 0; c < kCategories.size(); ++c) {
    if (categories & (1 << c)) names.emplace_back(kCategories[c]);
  }
  return JoinedList(names);
}

}  // namespace

// What one language's checks keep between calls. The const methods of IcuMessageCheck write to it
// through the pointer without any lock, so one object must not be used on two threads at once.
struct IcuMessageCheck::State {
  // Must stand before `pattern`, which is built from it: members are initialised in the order they
  // are declared.
  UErrorCode made = U_ZERO_ERROR;  // an empty pattern is made without fail
  icu::MessagePattern pattern{made};
  icu::UnicodeString text;
  std::optional<std::uint8_t> cardinal;
  std::optional<std::uint8_t> ordinal;
};

std::vector<IcuArgument> IcuArgumentsOf(std::string_view message) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  const icu::MessagePattern pattern(icu::UnicodeString::fromUTF8(message), &where, status);
  std::vector<IcuArgument> arguments;
  // An empty list makes Differences return at once for each translation of this source.
  if (U_FAILURE(status)) return arguments;
  ForEachArgument(pattern, [&](ArgumentKind kind, const icu::MessagePattern::Part& name, std::uint8_t) {
    IcuArgument argument{PartText(pattern, name), kind, {}};
    const icu::UnicodeString utf16 = pattern.getPatternString().tempSubString(name.getIndex(), name.getLength());
    // Copied out, as the pattern ends with this call while the argument lives on.
    argument.utf16_name.assign(utf16.getBuffer(), utf16.getBuffer() + utf16.length());
    // The name and the kind both count: a plural repeated in two branches of a select is listed
    // once, but a name used as plural and as select gives two entries.
    if (std::ranges::find(arguments, argument) == arguments.end()) arguments.push_back(std::move(argument));
  });
  return arguments;
}

IcuMessageCheck::IcuMessageCheck(std::string_view language_code)
    : language_code_(language_code), state_(std::make_unique<State>()) {}
// Defined here, where State is complete, since the unique_ptr must be able to delete it.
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
  // Without such arguments in the source the translation is not even parsed.
  if (source_arguments.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  icu::MessagePattern& pattern = state_->pattern;
  // Converted into the buffer of the last translation, which the pattern no longer shares once
  // it is cleared.
  pattern.clear();
  icu::UnicodeString& text = state_->text;
  // No UTF-8 sequence gives more UTF-16 units than it has bytes (four bytes give two), so the byte
  // count is room enough, with one more for a terminator.
  const auto capacity = static_cast<std::int32_t>(translation.size()) + 1;
  std::int32_t length = 0;
  char16_t* buffer = text.getBuffer(capacity);
  // ASCII, as most of a message's syntax and many languages' texts are, widens as it is.
  while (length < capacity - 1 && static_cast<unsigned char>(translation[length]) < 0x80) {
    buffer[length] = static_cast<char16_t>(translation[length]);
    ++length;
  }
  if (length < capacity - 1) {
    // Starts over from the first byte and writes over the ASCII already widened. Malformed
    // sequences become U+FFFD instead of failing the conversion.
    u_strFromUTF8WithSub(buffer, capacity, &length, translation.data(), static_cast<std::int32_t>(translation.size()), 0xFFFD,
                         nullptr, &status);
  }
  // The string cannot be used between getBuffer and this call, so it comes before the return on
  // failure too.
  text.releaseBuffer(U_SUCCESS(status) ? length : 0);
  if (U_FAILURE(status)) return "does not read as an ICU message: " + std::string(u_errorName(status));
  pattern.parse(text, &where, status);
  if (U_FAILURE(status)) return "does not read as an ICU message: " + ParseErrorText(translation, status, where);

  // Mostly all is there: told without building a text.
  std::uint64_t met = 0;
  // `met` has one bit per source argument, so a source with more than 64 goes to the second walk.
  bool fine = source_arguments.size() <= 64;
  ForEachArgument(pattern, [&](ArgumentKind kind, const icu::MessagePattern::Part& name, std::uint8_t categories) {
    for (std::size_t w = 0; w < source_arguments.size() && fine; ++w) {
      if (source_arguments[w].kind == kind && NameIs(pattern, name, source_arguments[w].utf16_name)) met |= std::uint64_t{1} << w;
    }
    if (kind != ArgumentKind::kSelect) {
      const std::uint8_t needed = kind == ArgumentKind::kPlural ? CardinalCategories() : OrdinalCategories();
      // Polish needs one, few, many and other, 58; a plural with one and other has 34, and 58 &
      // ~34 leaves 24, few and many, so the translation is not fine.
      fine = fine && (needed & ~categories) == 0;
    }
  });
  // All the bits of the source's arguments, 7 for three of them. Shifting a 64-bit value by 64 is
  // undefined, hence the case of its own.
  if (fine && met == (source_arguments.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << source_arguments.size()) - 1)) {
    return {};
  }

  std::string reason;
  std::vector<IcuArgument> arguments;
  std::vector<std::string> lacking_parts;
  ForEachArgument(pattern, [&](ArgumentKind kind, const icu::MessagePattern::Part& name, std::uint8_t categories) {
    // The UTF-16 name stays empty, as the search below compares just name and kind.
    arguments.push_back({PartText(pattern, name), kind, {}});
    // The selectors of a select are free words that no plural rule asks for.
    if (kind == ArgumentKind::kSelect) return;
    const std::uint8_t needed = kind == ArgumentKind::kPlural ? CardinalCategories() : OrdinalCategories();
    const std::uint8_t lacking = needed & ~categories;
    if (lacking == 0) return;
    // A plural met again in another branch of a select says the same, once.
    std::string part = "{" + arguments.back().name + "} " + std::string(KindName(kind)) + " lacks " + CategoryList(lacking) +
                       ", which " + language_code_ + " needs";
    if (std::ranges::find(lacking_parts, part) == lacking_parts.end()) lacking_parts.push_back(std::move(part));
  });
  // Asks one way: an argument the translation has beyond the source's is not reported here, though
  // its plural branches were checked above.
  for (const IcuArgument& wanted : source_arguments) {
    if (std::ranges::none_of(arguments, [&](const IcuArgument& a) { return a.name == wanted.name && a.kind == wanted.kind; })) {
      AppendReasonPart(reason, "lacks the " + std::string(KindName(wanted.kind)) + " {" + wanted.name + "}, which " +
                                   std::string(source_code) + " has");
    }
  }
  for (const std::string& part : lacking_parts) AppendReasonPart(reason, part);
  return reason;
}

}  // namespace functions
