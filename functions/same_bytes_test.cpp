#include "functions/same_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using functions::SameBytes;

// Every length up to past two loads of sixteen, each byte changed in turn: a difference anywhere, the
// ends and the middle of overlapping loads among them, is told.
TEST(SameBytesTest, TellsADifferenceAtEveryPlaceOfEveryLength) {
  for (std::size_t size = 0; size <= 48; ++size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('a' + i % 26));
    const std::string same = text;  // another copy, so no answer comes from a shared address
    SCOPED_TRACE(size);
    EXPECT_TRUE(SameBytes(text, same));
    for (std::size_t at = 0; at < size; ++at) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ 0x80);
      EXPECT_FALSE(SameBytes(text, changed)) << "changed at " << at;
      EXPECT_FALSE(SameBytes(changed, text)) << "changed at " << at;
    }
  }
}

TEST(SameBytesTest, TextsOfOtherLengthsDiffer) {
  const struct {
    std::string_view a, b;
  } cases[] = {
      {"", "a"},
      {"title", "title_"},
      {"home.title_0", "home.title_01"},
      {std::string_view("a\0", 2), "a"},
      {"0123456789abcdef", "0123456789abcdef0"},
      {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_FALSE(SameBytes(c.a, c.b));
    EXPECT_FALSE(SameBytes(c.b, c.a));
  }
}

}  // namespace
