#pragma once
// Placeholders: the parts of a text that the program fills in at run time. A translation must
// keep every one its source has and add none, or the page shows a raw "{title}" or loses the
// value. The styles read:
//   {name} {0} { name }       a brace argument; also an ICU simple argument {count, number},
//                             {d, date, short}, and the argument of {n, plural, …}, whose
//                             branches are read for arguments in turn
//   {{name}} {{ name }}       a double-brace argument; {{- name}} and {{count, number}} too
//   %s %d %.2f %@ %ld         printf conversions without a name, counted by conversion
//   %1$s  %(name)s            printf conversions with a position or a name
//   :name                     a colon right before a letter, not after a letter, digit or "/"
// What is none: {} { } {1 + 2}, %% and a % before a space ("50% off"), "12:30", "http://x",
// ICU's # and branch selectors ("one {", "=0 {"), and {# items}.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace functions {

enum class PlaceholderStyle : std::uint8_t { kBrace, kDoubleBrace, kPrintf, kPrintfPositional, kPrintfNamed, kColon };

// What a brace argument is in ICU's terms.
enum class ArgumentKind : std::uint8_t { kSimple, kPlural, kSelect, kSelectOrdinal };

struct Placeholder {
  PlaceholderStyle style = PlaceholderStyle::kBrace;
  ArgumentKind argument = ArgumentKind::kSimple;
  // What tells it apart within its style: the argument's name ("title" of "{{ title }}"); the
  // conversion letter of an unnamed printf one ("s" of "%-5s"); the whole of a printf one with a
  // position or a name ("%1$s"). A name typed with a backslash before it ("{\s_title}") keeps it.
  std::string_view name;
  // As the text writes it; for an argument with branches, only up to its type ("{n, plural,").
  std::string_view written;
};

// Which styles to look for, besides braces, which are always looked for: each of the others is
// looked for in a translation only where its source uses it, as a "%" or ":" in running text
// reads as one in some languages.
struct PlaceholderSyntax {
  bool printf = false;
  bool colon = false;
  // Read as an ICU message: an apostrophe before a brace quotes it ('{' is a brace, no argument).
  bool icu = false;
};

// Calls `visit(const Placeholder&)` for each placeholder of `text`, in order.
void ScanPlaceholders(std::string_view text, PlaceholderSyntax syntax, void* visit_context,
                      void (*visit)(void* context, const Placeholder& placeholder));
template <typename Visit>
void ForEachPlaceholder(std::string_view text, PlaceholderSyntax syntax, Visit&& visit) {
  using Callable = std::remove_reference_t<Visit>;
  ScanPlaceholders(text, syntax, const_cast<void*>(static_cast<const void*>(&visit)),
                   [](void* context, const Placeholder& placeholder) { (*static_cast<Callable*>(context))(placeholder); });
}

// How a placeholder is quoted in a reason: as written, an argument with branches as "{name}".
std::string QuotedPlaceholder(const Placeholder& placeholder);

// A source text's placeholders, kept to hold translations against.
class SourcePlaceholders {
 public:
  SourcePlaceholders() = default;
  SourcePlaceholders(std::string_view source, PlaceholderSyntax syntax);

  bool empty() const { return keys_.empty(); }

  // Whether `translation` has the same placeholders: without allocating, and true for most
  // translations. False means that Differences may find some.
  bool Match(std::string_view translation, PlaceholderSyntax syntax) const;
  // What differs, as a reason naming `source_code` ("lacks {{title}}, which en_US has"), or ""
  // when nothing does.
  std::string Differences(std::string_view translation, PlaceholderSyntax syntax, std::string_view source_code) const;

 private:
  struct Key {
    PlaceholderStyle style;
    std::string name;
    std::string quoted;  // the first one's, as a reason quotes it
    int count = 0;
  };
  // The key of `placeholder`, or -1.
  int Find(const Placeholder& placeholder) const;

  std::vector<Key> keys_;
};

}  // namespace functions
