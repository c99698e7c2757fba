#include "functions/file_object.hpp"

#include <gtest/gtest.h>

namespace {

using functions::FileObject;

TEST(FileObjectTest, HoldsTheMembersOfTheObjectAlone) {
  const FileObject object("export default {\n  title:'Titel',\n  'two words':'x',\n  // gone:'x',\n  note:'greeting',\n}\n");
  ASSERT_TRUE(object.is_object()) << object.fault();
  EXPECT_TRUE(object.Holds("title"));
  EXPECT_TRUE(object.Holds("two words"));
  EXPECT_TRUE(object.Holds("note"));
  // In a comment or a value, a key is no member.
  EXPECT_FALSE(object.Holds("gone"));
  EXPECT_FALSE(object.Holds("greeting"));
  EXPECT_FALSE(object.Holds("Title"));
}

TEST(FileObjectTest, TextThatIsNoObjectHoldsWhatItContains) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string fault_part;
  };
  const Case cases[] = {
      {"semicolon", "export default {\n  title:'Titel',\n};\n", "line 3, column 2"},
      {"an array", "export default ['title']\n", "the value is not an object"},
      {"other module form", "module.exports = {\n  title:'Titel',\n}\n", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileObject object(c.bytes);
    EXPECT_FALSE(object.is_object());
    EXPECT_NE(object.fault().find(c.fault_part), std::string::npos) << object.fault();
    EXPECT_TRUE(object.Holds("title"));
    EXPECT_TRUE(object.Holds("itl"));
    EXPECT_FALSE(object.Holds("greeting"));
    EXPECT_EQ(object.Find("title"), nullptr);
  }
}

TEST(FileObjectTest, SpansOfValuesCountTheBytesOfTheFile) {
  // The span is found in the text less "export default", but must address the file's bytes.
  const std::string bytes = "// head\nexport default {\n  a:'x',\n  b: 12 ,\n}\n";
  const FileObject object(bytes);
  ASSERT_TRUE(object.is_object()) << object.fault();
  const auto* a = object.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(bytes.substr(object.FileBegin(*a), object.FileEnd(*a) - object.FileBegin(*a)), "'x'");
  const auto* b = object.Find("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bytes.substr(object.FileBegin(*b), object.FileEnd(*b) - object.FileBegin(*b)), "12");
  EXPECT_EQ(object.Display(*b), "12");
  EXPECT_EQ(object.Source(*b), "12");
}

}  // namespace
