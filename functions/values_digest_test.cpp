#include "functions/values_digest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/language_file.hpp"

namespace {

using functions::FileSyntax;
using functions::LanguageFile;
using functions::QuickValuesDigest;
using functions::ValuesDigest;

// The digest of every value as the full reading gives it: what the quick one must equal.
ValuesDigest FullDigest(const std::string& bytes, FileSyntax syntax) {
  auto file = LanguageFile::Read(bytes, syntax);
  EXPECT_TRUE(file.has_value()) << bytes;
  ValuesDigest digest;
  if (!file) return digest;
  file->Visit([&](std::string_view path, const functions::Value& value) {
    digest.Add(path, value.kind, value.text);
    return true;
  });
  return digest;
}

struct QuickCase {
  const char* what;
  std::string bytes;
  FileSyntax syntax;
  bool plain;  // the quick reading takes it for sure; others it may take or give way on
};

// Wherever the quick reading takes a file, its digest is the full reading's.
TEST(QuickValuesDigestTest, EqualsTheFullReadingsDigestOrGivesWay) {
  const std::vector<QuickCase> cases = {
      {"flat", "export default {\n  a: 'A',\n  b: \"B\",\n};\n", FileSyntax::kJavaScript, true},
      {"nested sections", "export default {\n  el: {\n    upload: { title: 'T', hint: 'H' },\n  },\n  z: 'Z',\n}\n",
       FileSyntax::kJavaScript, true},
      {"keys that need quoting in a path", "export default { 'a.b': 'dot', 'q\"': 'quote', '': 'empty', c: { 'd.e': 'x' } }\n",
       FileSyntax::kJavaScript, true},
      {"escapes and characters beyond ASCII", "export default {\n  a: 'it\\'s',\n  b: 'Grüße \\n',\n  c: '日本',\n}\n",
       FileSyntax::kTypeScript, true},
      {"comments between members", "// head\nexport default {\n  /* one */ a: 'A', // two\n  b: 'B',\n}\n",
       FileSyntax::kJavaScript, true},
      {"a number", "export default {\n  a: 'A',\n  n: 1,\n}\n", FileSyntax::kJavaScript, false},
      {"a template with a placeholder", "export default {\n  a: `x ${y}`,\n}\n", FileSyntax::kJavaScript, false},
      {"exported through a name", "const m = { a: 'A' };\nexport default m;\n", FileSyntax::kJavaScript, false},
  };
  for (const QuickCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto quick = QuickValuesDigest(c.bytes, c.syntax);
    if (c.plain) {
      ASSERT_TRUE(quick.has_value());
    }
    if (quick) {
      EXPECT_EQ(*quick, FullDigest(c.bytes, c.syntax));
    }
  }
}

// Files that hold the same texts at other paths, or other texts at the same paths, digest apart.
TEST(QuickValuesDigestTest, TellsPathsAndTextsApart) {
  const std::vector<std::string> files = {
      "export default { a: { b: 'x' } }\n",  "export default { 'a.b': 'x' }\n", "export default { a: { b: 'y' } }\n",
      "export default { a: { c: 'x' } }\n",  "export default { a: {}, b: 'x' }\n", "export default { b: { a: 'x' } }\n",
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const auto left = QuickValuesDigest(files[i], FileSyntax::kJavaScript);
      const auto right = QuickValuesDigest(files[j], FileSyntax::kJavaScript);
      ASSERT_TRUE(left && right) << files[i] << files[j];
      EXPECT_NE(*left, *right) << files[i] << files[j];
    }
  }
}

}  // namespace
