#pragma once
// The one reader of a language file. It reads a module the way JavaScript does, for the object
// the module exports:
//   export default {…} [as const | satisfies T] [;]
//   module.exports = {…};            exports.default = {…};   (after 'use strict'; and
//                                     exports.__esModule = true; as transpilers write them)
//   const NAME [: Type] = {…}; … export default NAME [satisfies T];   export { NAME as default };
// with `import` / `import type` lines, 'use strict', TypeScript `type` / `interface`
// declarations and comments anywhere outside the values, and top-level `const NAME = …`
// declarations that values name (`key: NAME`) or spread (`...NAME`). A JSON file is read as
// strict JSON. What it answers is what node gets when it imports the file.
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace functions {

enum class FileSyntax { kJavaScript, kTypeScript, kJson };

// By the name's extension: .js .mjs .cjs → JavaScript, .ts .mts .cts → TypeScript, .json → JSON.
std::optional<FileSyntax> SyntaxOfName(std::string_view name);
// The same for a file's path, an unknown extension read as JavaScript.
FileSyntax SyntaxOfPath(std::string_view path);

// A key's place in the nested object: one segment per level.
using KeyPath = std::vector<std::string>;

// A path as the table shows it: segments joined by ".", a segment that is empty or holds a
// ".", a '"' or a "\" written as a JSON string, so that "home.title" (one key) and home.title
// (two levels) are told apart.
std::string PathText(const KeyPath& path);
// The reverse; fails with why ("an unclosed quote", "an empty segment").
std::expected<KeyPath, std::string> ParsePathText(std::string_view text);
// Appends one segment to a path text being built (with the "." before it unless `text` is empty).
void AppendPathSegment(std::string& text, std::string_view segment);

enum class ValueKind {
  kText,      // a string literal, or a template literal without ${…}
  kTemplate,  // a template literal with ${…}: present, but not a plain text
  kNumber,
  kBoolean,
  kNull,
  kArray,
  kObject,
  kOther,     // any other expression: a call, an arrow function, undefined, a name from elsewhere
};

struct Value;
struct Member {
  std::string key;
  Value* value = nullptr;  // owned by the LanguageFile
};

// A repeated key takes the later member's value (the object's members are settled as page
// script settles them).
inline void TakeLater(Member& first, const Member& later) { first.value = later.value; }

struct Value {
  ValueKind kind = ValueKind::kOther;
  // kText: the decoded text (UTF-8; an escaped lone surrogate kept as its three bytes, as the
  // JSON5 reader keeps it). kNumber: the number as page script prints it. kBoolean: "true" or
  // "false". kNull: "null". Others: the value's source text.
  std::string text;
  // The bytes of the file that hold the value's source: [begin, end).
  std::size_t begin = 0;
  std::size_t end = 0;
  // kText: the quote the literal is written with: ', " or `.
  char quote = 0;
  // kText: its source held bytes that are no UTF-8, which read as U+FFFD.
  bool lossy = false;
  // The value reached its place through a name (`key: NAME`, `...NAME`) rather than being
  // written there; that name.
  std::string through;
  // kObject: its members in the order the module's object lists them (array-index keys first
  // in ascending order, then the others by first appearance; a repeated key keeps its first
  // place and takes its last value), and the object literal that made it (an index into
  // LanguageFile::objects()), or -1 when it was built otherwise.
  std::vector<Member> members;
  int literal = -1;

  const Value* Find(std::string_view key) const;
};

// An object literal as it stands in the file: where new members go and how its members are
// written. Offsets are into the file's bytes.
struct ObjectLiteral {
  std::size_t open = 0;   // the "{"
  std::size_t close = 0;  // the "}"
  struct Entry {
    std::size_t begin = 0;        // the key's first byte (the "..." of a spread)
    std::size_t value_begin = 0;  // the value's first byte
    std::size_t value_end = 0;    // one past its last byte
    std::size_t end = 0;          // one past the comma after the value, or value_end when none
    char key_quote = 0;           // ' or " when the key is quoted, else 0
    bool spread = false;          // ...NAME
  };
  std::vector<Entry> entries;  // in the order of the text
};

// Where and why a file does not read: line and column count from 1, the column in characters.
struct ReadFault {
  std::size_t line = 1;
  std::size_t column = 1;
  std::string message;  // "unexpected ';'", "NAME is not declared in the file", …
  // False when the fault is the file's as a whole rather than at one place: it holds a merge
  // conflict, whose message names its lines (`line` is its first, `column` 1).
  bool placed = true;

  std::string Text() const;  // "line 3, column 2: unexpected ';'"; an unplaced fault's message alone
};

class LanguageFile {
 public:
  // What a read keeps of string values: their texts, or (for telling only which paths a file
  // has values at) nothing, which spares decoding and storing them.
  enum class Texts { kKept, kDropped };

  // Reads `bytes` (the whole file) as `syntax`. A byte-order mark at the start is skipped. A
  // file that holds merge-conflict markers does not read, wherever they stand.
  static std::expected<LanguageFile, ReadFault> Read(std::string_view bytes, FileSyntax syntax,
                                                     Texts texts = Texts::kKept);

  // A file known by its object literals alone (`objects`, as a reading of its bytes lists them):
  // for laying out new members whose places were found by another reading. syntax() and
  // objects() answer as a reading would; its exported object, literal 0, holds no members.
  static LanguageFile OfLiterals(FileSyntax syntax, std::vector<ObjectLiteral> objects);

  LanguageFile(LanguageFile&&) noexcept;
  LanguageFile& operator=(LanguageFile&&) noexcept;
  ~LanguageFile();

  FileSyntax syntax() const;
  // The exported object.
  const Value& root() const;
  const std::vector<ObjectLiteral>& objects() const;

  // The value at `path`, or null when the file has none there.
  const Value* Find(const KeyPath& path) const;

  // Every value below the root, depth first in member order, each with its path text: the
  // objects too (before their members), so that a file holds a path also where it keeps an
  // object. Return false from `visit` to skip an object's members.
  void Visit(const std::function<bool(std::string_view path_text, const Value& value)>& visit) const;

  // Why the value cannot be edited as a text, or nothing when it can: a text literal whose
  // bytes this file holds, and which stands for nothing else in the export.
  std::optional<std::string> EditRefusal(const Value& value) const;

  // What a read file holds; the reader's own business.
  struct State;

 private:
  explicit LanguageFile(std::unique_ptr<State> state);
  const std::unordered_set<const Value*>& Shared() const;
  std::unique_ptr<State> state_;
};

}  // namespace functions
