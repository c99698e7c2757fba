#include "functions/json5_members.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace json5 = functions::json5;

TEST(Json5ArrayIndex, CanonicalDecimalsBelowTheLimit) {
  EXPECT_EQ(json5::ArrayIndexOf("0"), 0u);
  EXPECT_EQ(json5::ArrayIndexOf("42"), 42u);
  EXPECT_EQ(json5::ArrayIndexOf("4294967294"), 4294967294u);
  for (const char* name : {"", "4294967295", "4294967296", "99999999999", "01", "00", "-1", "+1", "1.0", "1e3",
                           " 1", "1 ", "0x1", "\xD9\xA1"}) {
    EXPECT_FALSE(json5::ArrayIndexOf(name).has_value()) << name;
  }
}

json5::Object MembersOf(const std::vector<std::string>& keys) {
  json5::Object members;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    members.push_back(json5::Member{keys[i], json5::Value{static_cast<double>(i)}, i, i + 1});
  }
  return members;
}

// What page script does with the same assignments: a model written the slow, obvious way.
std::vector<std::pair<std::string, std::size_t>> ModelOrder(const std::vector<std::string>& keys) {
  std::map<std::uint32_t, std::size_t> indexes;
  std::vector<std::pair<std::string, std::size_t>> names;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (const auto index = json5::ArrayIndexOf(keys[i])) {
      indexes[*index] = i;
      continue;
    }
    bool seen = false;
    for (auto& [name, last] : names) {
      if (name == keys[i]) {
        last = i;
        seen = true;
      }
    }
    if (!seen) names.emplace_back(keys[i], i);
  }
  std::vector<std::pair<std::string, std::size_t>> order;
  for (const auto& [index, last] : indexes) order.emplace_back(std::to_string(index), last);
  order.insert(order.end(), names.begin(), names.end());
  return order;
}

TEST(Json5SettleMembers, AgreesWithTheModelAtEverySize) {
  std::vector<std::uint32_t> slots;
  for (const std::size_t size : {0, 1, 2, 11, 12, 13, 100, 5000}) {
    std::vector<std::string> keys;
    unsigned seed = static_cast<unsigned>(size) + 1;
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      const unsigned pick = (seed >> 8) % (size / 2 + 3);
      keys.push_back(pick % 5 == 0 ? std::to_string(pick * 7) : "key" + std::to_string(pick));
    }
    json5::Object members = MembersOf(keys);
    json5::SettleMembers(members, slots);
    std::vector<std::pair<std::string, std::size_t>> got;
    for (const auto& member : members) {
      const auto last = static_cast<std::size_t>(std::get<double>(member.value.data));
      EXPECT_EQ(member.value_begin, last);
      EXPECT_EQ(member.value_end, last + 1);
      got.emplace_back(member.key, last);
    }
    EXPECT_EQ(got, ModelOrder(keys)) << "size " << size;
  }
}

}  // namespace
