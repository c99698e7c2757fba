#pragma once
// Translations of ICU messages with branches: {n, plural, one {# file} other {# files}},
// {g, select, …}, {n, selectordinal, …}. Such a translation must still read as an ICU message,
// keep the source's plural and select arguments, and give each plural the branches its own
// language needs by CLDR's plural rules (Polish: one, few, many, other; Japanese: other).
// ICU reads the messages and knows the rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "functions/translation_check_placeholders.hpp"

namespace functions {

// A plural, selectordinal or select argument of a message.
struct IcuArgument {
  std::string name;
  ArgumentKind kind = ArgumentKind::kPlural;
  std::u16string utf16_name;  // the name as ICU holds it, to find it in a translation without converting
  friend bool operator==(const IcuArgument&, const IcuArgument&) = default;
};

// The arguments with branches of `message`, each once, or nothing when it holds none or does
// not read as an ICU message (a source that ICU cannot read gives no grounds to fault its
// translations on).
std::vector<IcuArgument> IcuArgumentsOf(std::string_view message);

// The ICU checks of one language's translations; used on one thread.
class IcuMessageCheck {
 public:
  explicit IcuMessageCheck(std::string_view language_code);
  ~IcuMessageCheck();
  IcuMessageCheck(IcuMessageCheck&&) noexcept;
  IcuMessageCheck& operator=(IcuMessageCheck&&) noexcept;

  // What is wrong with `translation` of a source with `source_arguments`, as a reason naming
  // `source_code` and the language's own code, or "" when nothing is:
  //   "does not read as an ICU message: unmatched braces"
  //   "{count} plural lacks few, many, which pl_PL needs"
  //   "lacks the plural {count}, which en_US has"
  std::string Differences(const std::vector<IcuArgument>& source_arguments, std::string_view translation,
                          std::string_view source_code) const;

  // The plural categories that whole numbers reach in the language, as bits of 1 << category in
  // the order zero, one, two, few, many, other. A category that only fractions reach (Czech
  // "many": 1.5) or only exact millions (French, Spanish, Italian, Portuguese "many", which
  // compact forms such as "1 million de" use) is not asked of a translation: counts are whole,
  // and written as digits such a number reads right in the "other" branch.
  std::uint8_t CardinalCategories() const;
  std::uint8_t OrdinalCategories() const;

 private:
  struct State;
  std::string language_code_;
  std::unique_ptr<State> state_;
};

}  // namespace functions
