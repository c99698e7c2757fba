// Operations on keys read back by node, which is what the project gets when it imports the file:
// after each operation the module holds every value it held, at the path the operation gives it,
// and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "functions/key_operation_check.hpp"
#include "functions/key_operation_edit.hpp"
#include "functions/test_support.hpp"

namespace functions {
namespace {

using testsupport::RunNode;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Imports both files of every pair and compares the module's leaves after the operation with
// those before, each moved to its new path or dropped; prints one line per pair: "ok" or what
// differs. Node 20 runs no TypeScript: a .ts file is imported with its type syntax taken out
// (`type` lines, `as const`, `satisfies T`).
constexpr const char* kCompare = R"js(
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
const require = createRequire(import.meta.url);
const load = async (file) => {
  if (file.endsWith('.json')) return JSON.parse(readFileSync(file, 'utf8'));
  if (file.endsWith('.cjs')) return require(file);
  if (file.endsWith('.ts')) {
    const plain = readFileSync(file, 'utf8').replace(/^\s*(export\s+)?type\s[^\n]*$/gm, '')
      .replace(/\s+as const/g, '').replace(/\s+satisfies\s+\w+/g, '');
    writeFileSync(file + '.mjs', plain);
    file += '.mjs';
  }
  return (await import(file)).default;
};
const leaves = (object, prefix = [], out = new Map()) => {
  for (const key of Object.keys(object)) {
    const value = object[key];
    const path = [...prefix, key];
    if (value && typeof value === 'object' && !Array.isArray(value)) leaves(value, path, out);
    else out.set(JSON.stringify(path), JSON.stringify(value));
  }
  return out;
};
const within = (path, section) => section.length <= path.length && section.every((s, i) => s === path[i]);
for (const pair of JSON.parse(readFileSync(process.argv[2], 'utf8'))) {
  const expected = new Map();
  for (const [text, value] of leaves(await load(pair.before))) {
    const path = JSON.parse(text);
    const move = pair.moves.find(([from]) => within(path, from));
    if (!move) expected.set(text, value);
    else if (move[1]) expected.set(JSON.stringify([...move[1], ...path.slice(move[0].length)]), value);
  }
  const got = leaves(await load(pair.after));
  const differences = [];
  for (const [path, value] of expected) {
    if (got.get(path) !== value) differences.push(`${path}: ${got.get(path)} != ${value}`);
  }
  for (const path of got.keys()) if (!expected.has(path)) differences.push(`${path}: not expected`);
  console.log(differences.length === 0 ? 'ok' : `${pair.name}: ${differences.join('; ')}`);
}
)js";

KeyPath Path(std::string_view text) { return text.empty() ? KeyPath{} : ParsePathText(text).value(); }

struct NodeCase {
  const char* name;
  const char* extension;  // how node takes the file: .mjs, .cjs, .ts or .json
  FileSyntax syntax;
  std::string before;
  KeyOperation operation;
};

TEST(KeyOperationReadByNode, EveryOperationGivesTheModuleExactlyTheIntendedChange) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node not found";
  const auto rename = [](std::string_view from, std::string_view to) {
    return KeyOperation{KeyOperationKind::kRename, {Path(from)}, Path(to)};
  };
  const auto move = [](std::vector<std::string_view> keys, std::string_view into) {
    KeyOperation operation{KeyOperationKind::kMove, {}, Path(into)};
    for (std::string_view key : keys) operation.keys.push_back(Path(key));
    return operation;
  };
  const auto remove = [](std::vector<std::string_view> keys) {
    KeyOperation operation{KeyOperationKind::kDelete, {}, {}};
    for (std::string_view key : keys) operation.keys.push_back(Path(key));
    return operation;
  };
  const std::string nested_js =
      "export default {\n  home: {\n    // the tab\n    title: 'It\\'s \\u00e9 home',\n    lines: `one\n  two`,\n"
      "    n: 3,\n  },\n  page: { a: \"A\", b: null },\n  list: ['x', 'y'],\n};\n";
  const std::string nested_cjs_crlf =
      "'use strict';\r\nmodule.exports = {\r\n  el: {\r\n    upload: {\r\n      retry: 'Retry',\r\n"
      "      cancel: \"Cancel\\n\",\r\n    },\r\n    a: 'A',\r\n  },\r\n  b: 'B', c: 'C',\r\n};\r\n";
  const std::string flat_json =
      "{\n  \"home.title\": \"Home\",\n  \"home.sub\": \"Sub \\\"quoted\\\"\",\n  \"z\": \"\\u263A\"\n}\n";
  const std::string nested_json_crlf =
      "{\r\n  \"a\": {\r\n    \"x\": [1, 2],\r\n    \"y\": true\r\n  },\r\n  \"b\": \"B\",\r\n  \"c\": {\r\n"
      "    \"d\": \"D\"\r\n  }\r\n}\r\n";
  const std::string ts_const =
      "const en = {\n  el: {\n    upload: {\n      retry: 'Retry',\n    },\n  },\n  x: 'X',\n} as const;\n"
      "export default en;\n";
  const std::string ts_satisfies_crlf =
      "type Messages = Record<string, unknown>;\r\nexport default {\r\n  s: {\r\n    a: 'A',\r\n    b: 'B',\r\n  },\r\n"
      "  t: 'T',\r\n} satisfies Messages;\r\n";
  const std::string flat_js = "export default {\n  'a.b': 'AB', 'c': 'C', d: 'D',\n  e: 'E'\n}\n";
  const std::vector<NodeCase> cases = {
      {"nested js, a leaf renamed into another section", ".mjs", FileSyntax::kJavaScript, nested_js,
       rename("home.title", "page.title")},
      {"nested js, a section renamed deeper", ".mjs", FileSyntax::kJavaScript, nested_js, rename("home", "site.start")},
      {"nested js, keys deleted", ".mjs", FileSyntax::kJavaScript, nested_js, remove({"home.lines", "page.b", "list"})},
      {"common js crlf, keys moved into a new section", ".cjs", FileSyntax::kJavaScript, nested_cjs_crlf,
       move({"el.upload.retry", "b", "el.a"}, "fresh.section")},
      {"common js crlf, a section moved to the top", ".cjs", FileSyntax::kJavaScript, nested_cjs_crlf,
       move({"el.upload"}, "")},
      {"common js crlf, keys deleted", ".cjs", FileSyntax::kJavaScript, nested_cjs_crlf, remove({"c", "el.upload.cancel"})},
      {"flat json, a key with dots renamed", ".json", FileSyntax::kJson, flat_json,
       rename("\"home.sub\"", "\"page.sub\"")},
      {"flat json, the last key deleted", ".json", FileSyntax::kJson, flat_json, remove({"z"})},
      {"nested json crlf, keys moved", ".json", FileSyntax::kJson, nested_json_crlf, move({"a.x", "c.d"}, "b2")},
      {"nested json crlf, keys deleted", ".json", FileSyntax::kJson, nested_json_crlf, remove({"a.y", "c"})},
      {"nested json crlf, a section renamed", ".json", FileSyntax::kJson, nested_json_crlf, rename("a", "c.a")},
      {"typescript as const, a section renamed", ".ts", FileSyntax::kTypeScript, ts_const, rename("el.upload", "files")},
      {"typescript satisfies crlf, keys moved to the top", ".ts", FileSyntax::kTypeScript, ts_satisfies_crlf,
       move({"s.a", "s.b"}, "")},
      {"typescript satisfies crlf, a key deleted", ".ts", FileSyntax::kTypeScript, ts_satisfies_crlf, remove({"t"})},
      {"flat js, keys on one line deleted", ".mjs", FileSyntax::kJavaScript, flat_js, remove({"\"a.b\"", "d", "e"})},
      {"flat js, a key renamed", ".mjs", FileSyntax::kJavaScript, flat_js, rename("c", "\"c.new\"")},
  };
  TempDir dir;
  nlohmann::json pairs = nlohmann::json::array();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NodeCase& c = cases[i];
    SCOPED_TRACE(c.name);
    auto moves = MovesOf(c.operation);
    ASSERT_TRUE(moves) << moves.error().text;
    auto file = LanguageFile::Read(c.before, c.syntax);
    ASSERT_TRUE(file) << file.error().Text();
    auto change = ChangeKeys(c.before, *file, *moves);
    ASSERT_TRUE(change) << change.error().text;
    ASSERT_NE(change->after, c.before);
    auto checked = CheckKeyChange(c.before, c.syntax, *moves, *change, ExpectedValues(*file, *moves, *change));
    ASSERT_TRUE(checked) << checked.error().text << "\n" << change->after;
    const std::string before = dir / ("before" + std::to_string(i) + c.extension);
    const std::string after = dir / ("after" + std::to_string(i) + c.extension);
    WriteBytes(before, c.before);
    WriteBytes(after, change->after);
    nlohmann::json listed = nlohmann::json::array();
    for (const KeyMove& m : *moves) {
      listed.push_back(nlohmann::json::array({m.from, m.to ? nlohmann::json(*m.to) : nlohmann::json()}));
    }
    pairs.push_back({{"name", c.name}, {"before", before}, {"after", after}, {"moves", std::move(listed)}});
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
