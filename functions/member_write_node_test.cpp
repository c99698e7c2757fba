// Writes read back by node, which is what the page's project gets when it imports the file:
// after each write the module holds exactly the intended text at the intended path, and every
// other value as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "functions/member_write.hpp"
#include "functions/test_support.hpp"

namespace functions {
namespace {

using testsupport::RunNode;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Imports every file named in the list it is given and compares the module's leaves before and
// after a write with the changes the write meant; prints one line per pair: "ok" or what differs.
constexpr const char* kCompare = R"js(
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
const require = createRequire(import.meta.url);
const load = async (file) => file.endsWith('.json') ? JSON.parse(readFileSync(file, 'utf8'))
  : file.endsWith('.cjs') ? require(file) : (await import(file)).default;
const leaves = (object, prefix = [], out = new Map()) => {
  for (const key of Object.keys(object)) {
    const value = object[key];
    const path = [...prefix, key];
    if (value && typeof value === 'object' && !Array.isArray(value)) leaves(value, path, out);
    else out.set(JSON.stringify(path), JSON.stringify(value));
  }
  return out;
};
for (const pair of JSON.parse(readFileSync(process.argv[2], 'utf8'))) {
  const expected = leaves(await load(pair.before));
  for (const [path, text] of pair.changes) expected.set(JSON.stringify(path), JSON.stringify(text));
  const got = leaves(await load(pair.after));
  const differences = [];
  for (const [path, value] of expected) if (got.get(path) !== value) differences.push(`${path}: ${got.get(path)} != ${value}`);
  for (const path of got.keys()) if (!expected.has(path)) differences.push(`${path}: not expected`);
  console.log(differences.length === 0 ? 'ok' : differences.join('; '));
}
)js";

struct WriteCase {
  const char* name;
  const char* extension;  // how node takes it: .mjs, .cjs or .json
  FileSyntax syntax;
  std::string before;
  std::vector<PathValue> added;
  PathValue edited;  // an existing text, changed after the additions
};

TEST(MemberWriteReadByNode, EveryWriteGivesTheModuleExactlyTheIntendedChange) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not found";
  const std::vector<WriteCase> cases = {
      {"nested", ".mjs", FileSyntax::kJavaScript,
       "export default {\n  el: {\n    datepicker: {\n      now: 'Now',\n    },\n  },\n  title: 'T',\n};\n",
       {{{"el", "datepicker", "week"}, "Week"}, {{"el", "upload", "retry"}, "it's \"retry\"\n"}, {{"new.key"}, "N"}},
       {{"el", "datepicker", "now"}, "Jetzt \\ ${x}"}},
      {"nested CRLF", ".mjs", FileSyntax::kJavaScript,
       "// texts\r\nexport default {\r\n\tel: {\r\n\t\ta: \"A\"\r\n\t}\r\n}\r\n",
       {{{"el", "b"}, "B\r\n"}, {{"x", "y", "z"}, "Z"}},
       {{"el", "a"}, "\xE2\x80\xA8 line"}},
      {"common js", ".cjs", FileSyntax::kJavaScript,
       "'use strict';\nmodule.exports = {\n  a: { b: 'B' }, c: `C`,\n};\n",
       {{{"a", "d"}, "D"}, {{"e"}, "E"}},
       {{"c"}, "`${not}`"}},
      {"constant then export", ".mjs", FileSyntax::kJavaScript,
       "const en = {\n  home: {\n    title: 'Home',\n  },\n};\n\nexport default en;\n",
       {{{"home", "subtitle"}, "Sub"}},
       {{"home", "title"}, "Start"}},
      {"json nested", ".json", FileSyntax::kJson,
       "{\n  \"a\": \"A\",\n  \"el\": {\n    \"b\": \"B\"\n  }\n}",
       {{{"el", "c"}, "C \"q\" \\ \x01"}, {{"f", "g"}, "G"}},
       {{"a"}, "\xF0\x9F\x98\x80"}},
      {"json empty", ".json", FileSyntax::kJson, "{}\n", {{{"a"}, "A"}, {{"b", "c"}, "C"}}, {{"a"}, "A2"}},
  };
  TempDir dir;
  nlohmann::json pairs = nlohmann::json::array();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const WriteCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto added = WithMembersAdded(c.before, c.syntax, c.added);
    ASSERT_TRUE(added) << added.error().text;
    auto edited = WithValueReplacedAt(*added, c.syntax, c.edited.path, c.edited.text);
    ASSERT_TRUE(edited) << edited.error().text;
    const std::string before = dir / ("before" + std::to_string(i) + c.extension);
    const std::string after = dir / ("after" + std::to_string(i) + c.extension);
    WriteBytes(before, c.before);
    WriteBytes(after, *edited);
    nlohmann::json changes = nlohmann::json::array();
    for (const PathValue& member : c.added) changes.push_back({member.path, member.text});
    changes.push_back({c.edited.path, c.edited.text});
    pairs.push_back({{"before", before}, {"after", after}, {"changes", std::move(changes)}});
  }
  WriteBytes(dir / "compare.mjs", kCompare);
  WriteBytes(dir / "pairs.json", pairs.dump());
  const std::string report = RunNode(dir / "compare.mjs", dir / "pairs.json");
  std::string expected;
  for (std::size_t i = 0; i < cases.size(); ++i) expected += "ok\n";
  EXPECT_EQ(report, expected);
}

}  // namespace
}  // namespace functions
