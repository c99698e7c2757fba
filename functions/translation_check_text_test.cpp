/*
 * Holds the one-byte looks at a text's ends to the full readings of the same ends. A yes must
 * agree with LeadingWhitespace or TrailingWhitespace for every code point; a no is not questioned
 * there, since it only asks for a closer look.
 */
#include "functions/translation_check_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "functions/json5_utf8.hpp"

namespace {

// The one-byte look at a text's ends never says "no white space" where there is some: every
// character, at either end of a text.
TEST(SurelyNoWhitespace, NeverWrongForAnyCharacter) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates have no valid UTF-8 form, so there is no character to try.
    if (functions::json5::IsSurrogate(cp)) continue;
    std::string character;
    functions::json5::AppendUtf8(character, cp);
    const std::string first = character + "a";
    const std::string last = "a" + character;
    if (functions::SurelyNoLeadingWhitespace(first)) {
      ASSERT_EQ(functions::LeadingWhitespace(first), functions::kNoWhitespace) << std::hex << static_cast<std::uint32_t>(cp);
    }
    if (functions::SurelyNoTrailingWhitespace(last)) {
      ASSERT_EQ(functions::TrailingWhitespace(last), functions::kNoWhitespace) << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

// An answer of false for everything would pass the test above, so usual texts must get a yes here,
// and an empty text a no.
TEST(SurelyNoWhitespace, TellsTheUsualTexts) {
  for (const std::string_view text : {"Save", "設定を保存", "Настройки", "إعدادات", "Don't save 7", "{count} items"}) {
    EXPECT_TRUE(functions::SurelyNoLeadingWhitespace(text)) << text;
    EXPECT_TRUE(functions::SurelyNoTrailingWhitespace(text)) << text;
  }
  for (const std::string_view text : {"", " Save", "\tSave", "\u00A0Save", "\u3000Save"}) {
    EXPECT_FALSE(functions::SurelyNoLeadingWhitespace(text)) << text;
  }
  for (const std::string_view text : {"", "Save ", "Save\n", "Save\u202F", "Save\u2003"}) {
    EXPECT_FALSE(functions::SurelyNoTrailingWhitespace(text)) << text;
  }
}

}  // namespace
