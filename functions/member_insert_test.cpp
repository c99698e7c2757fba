#include "functions/member_insert.hpp"

#include <gtest/gtest.h>

namespace {

TEST(InsertMembersTest, PutsEveryLineAfterTheFirstAndEndsEveryLineWithALineFeed) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> members;
    std::string after;
  };
  const Case cases[] = {
      {"two members in order", "export default {\n  a:'x',\n}\n", {"b:'1',", "c:'2',"},
       "export default {\nb:'1',\nc:'2',\n  a:'x',\n}\n"},
      {"crlf and no final line feed", "export default {\r\n  a:'x',\r\n}", {"b:'1',"},
       "export default {\nb:'1',\n  a:'x',\n}\n"},
      {"no members", "export default {\n}", {}, "export default {\n}\n"},
      {"brace then white space", "export default { \t\n}\n", {"b:'1',"}, "export default { \t\nb:'1',\n}\n"},
  };
  for (const Case& c : cases) {
    auto content = functions::InsertMembers("/x/de.js", c.bytes, c.members);
    ASSERT_TRUE(content) << c.name << ": " << content.error().text;
    EXPECT_EQ(*content, c.after) << c.name;
  }
}

TEST(InsertMembersTest, RefusesWhatWouldPutMembersOutsideTheObjectOrBeyondReach) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> members;
    std::string error;
  };
  const Case cases[] = {
      {"empty file", "", {"b:'1',"}, "read /x/de.js: file is empty"},
      {"first line is no opening", "// translations\nexport default {\n}\n", {"b:'1',"},
       "insert /x/de.js: first line does not end with {"},
      {"whole object on one line", "export default {a:'x'}\n", {"b:'1',"}, "insert /x/de.js: first line does not end with {"},
      {"line too long", "export default {\n" + std::string(65536, 'x') + "\n}\n", {}, "read /x/de.js: line longer than 65535 bytes"},
      {"new line too long", "export default {\n}\n", {std::string(65536, 'x')},
       "insert /x/de.js: the new line is longer than 65535 bytes"},
  };
  for (const Case& c : cases) {
    auto content = functions::InsertMembers("/x/de.js", c.bytes, c.members);
    ASSERT_FALSE(content) << c.name;
    EXPECT_EQ(content.error().text, c.error) << c.name;
  }
}

}  // namespace
