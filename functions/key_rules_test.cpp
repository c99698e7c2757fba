#include "functions/key_rules.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyRefusalTest, RefusesOnlyKeysThatCanNeverTakeEffect) {
  struct Case {
    std::string key;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {"greeting", std::nullopt},
      {"with space", std::nullopt},
      {"__proto", std::nullopt},
      {"__PROTO__", std::nullopt},
      {"constructor", std::nullopt},
      {"", "the key is empty"},
      {std::string("a\0b", 3), "the key holds a NUL character"},
      {std::string(1, '\0'), "the key holds a NUL character"},
      {"__proto__",
       "the key __proto__ cannot be written: it would set the object's prototype, not add a member"},
  };
  for (const Case& c : cases) EXPECT_EQ(functions::KeyRefusal(c.key), c.refusal) << c.key;
}

TEST(HoldsNulTest, FindsANulAnywhere) {
  EXPECT_FALSE(functions::HoldsNul("/x/en_US.js"));
  EXPECT_FALSE(functions::HoldsNul(""));
  EXPECT_TRUE(functions::HoldsNul(std::string("en_US.js\0", 9)));
  EXPECT_TRUE(functions::HoldsNul(std::string("\0/x", 3)));
}

}  // namespace
