#pragma once
// The checks of present translations: what a translation of a source text gets wrong, each
// with a reason that says what differs. The table, `keldrane check` and the page show them.
//   placeholder  a placeholder of the source lacking, or one added ({title}, {{count}}, %s, :name)
//   icu          an ICU message that does not read, or whose plural lacks a branch the language needs
//   tag          a tag lacking, added or badly nested (<0>…</0>, <b>, <br/>)
//   empty        nothing but white space where the source has text
//   spaces       white space at an end that the source does not have, or lacking what it has
//   identical    the source's very text, in a language that is not the source's
// The first four break a page; the last two are most likely, not surely, mistakes.
// A source text is worked out once (SourceText) and checked against each language's translation
// by that language's TranslationChecker; a translation without findings costs a few scans of
// its bytes and no allocation, so that every cell of a large folder can be checked on loading.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/translation_check_icu.hpp"
#include "functions/translation_check_placeholders.hpp"
#include "functions/translation_check_tags.hpp"

namespace functions {

enum class FindingKind { kPlaceholder, kIcu, kTag, kEmpty, kSpaces, kIdentical };
// Every kind, in the order findings of one cell are listed.
inline constexpr std::array<FindingKind, 6> kFindingKinds = {FindingKind::kPlaceholder, FindingKind::kIcu,
                                                             FindingKind::kTag,         FindingKind::kEmpty,
                                                             FindingKind::kSpaces,      FindingKind::kIdentical};
std::string_view FindingKindName(FindingKind kind);  // "placeholder", "icu", "tag", "empty", "spaces", "identical"
std::optional<FindingKind> FindingKindOfName(std::string_view name);
// The kinds that break a page (placeholder, icu, tag, empty); spaces and identical are soft.
bool IsHardFinding(FindingKind kind);

struct Finding {
  FindingKind kind;
  std::string reason;  // names what differs, e.g. "lacks {{title}}, which en_US has"
  friend bool operator==(const Finding&, const Finding&) = default;
};

// A source text with no placeholder, tag or ICU argument and more than white space, as most
// are: all the checks need of it is its text and the white space at its ends, so a table keeps
// it in a few bytes and allocates nothing for it. It views `text`, which must outlive it.
struct PlainSource {
  std::string_view text;
  std::uint8_t leading = 0;
  std::uint8_t trailing = 0;
  // The plain source of `text`, or nothing where it holds a byte that may start a placeholder or
  // a tag ("{", "%", ":", "<"), or nothing but white space: such a text needs a SourceText.
  static std::optional<PlainSource> Of(std::string_view text);
};

// What the checks need of one source text, worked out once and shared (read-only, from many
// threads) by the checks of every language.
class SourceText {
 public:
  explicit SourceText(std::string_view text);

  std::string_view text() const { return text_; }

 private:
  friend class TranslationChecker;

  std::string text_;
  // Only spaces, or nothing: a translation of it has nothing to keep.
  bool blank_ = true;
  PlaceholderSyntax syntax_;
  SourcePlaceholders placeholders_;
  SourceTags tags_;
  // Its plural, selectordinal and select arguments when it is an ICU message with any.
  std::vector<IcuArgument> icu_arguments_;
  std::uint8_t leading_ = 0;
  std::uint8_t trailing_ = 0;
  // Whether a translation that reads the same is worth a word: the text has letters beside its
  // placeholders and tags, and is no name, code or borrowed word.
  bool SamenessMatters() const;
};

// The checks of one language's translations against the source language. Built once per
// language file; used on one thread (it may hold ICU objects).
class TranslationChecker {
 public:
  // Codes as file names give them: "en_US", "de-DE", "pt_BR", "sr-Latn", "zh-Hant-TW", "de".
  TranslationChecker(std::string_view source_code, std::string_view language_code);
  // Appends the findings of `translation` against `source` to `out`, in kFindingKinds order;
  // the usual answer is none, and it must then cost next to nothing (no allocation).
  void Check(const SourceText& source, std::string_view translation, std::vector<Finding>& out) const;
  // The same for a plain source, with the same findings as Check of its SourceText.
  void Check(const PlainSource& source, std::string_view translation, std::vector<Finding>& out) const;

 private:
  // `no_leading` and `no_trailing`: the translation is known to have no white space at that end.
  void CheckSpaces(std::uint8_t source_leading, std::uint8_t source_trailing, std::string_view translation,
                   bool no_leading, bool no_trailing, std::vector<Finding>& out) const;

  std::string source_code_;
  // The language is the source's, or a variant of it (en_GB of en_US): the same text is no sign
  // of a missed translation.
  bool same_language_ = false;
  IcuMessageCheck icu_;
};

}  // namespace functions
