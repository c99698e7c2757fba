#pragma once
// A reader of JSON5 texts, as a language file's object is written. It accepts exactly what the
// page's JSON5 library accepts and gives the same object, so that the host's answer to "does
// this file hold this key" is the one the module gives when it runs.
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace functions::json5 {

// Where and why a text is not one JSON5 value. Line and column count from 1; the column counts
// characters (code points) from the line's start.
struct Fault {
  std::string message;  // e.g. "invalid character ';'", "invalid end of input"
  std::size_t line = 1;
  std::size_t column = 1;

  // "line 3, column 2: invalid character ';'"
  std::string Text() const;
};

struct Value;

// Members in the order that page script sees them: array-index keys ascending first, then the
// others in first-appearance order; a repeated key keeps its first place and its last value.
struct Member;
using Object = std::vector<Member>;
using Array = std::vector<Value>;

struct Null {};

// Strings (and member keys) are UTF-8; a lone surrogate written as an escape is kept in
// generalised UTF-8 (three bytes, ED A0 80 .. ED BF BF), so that no escape loses what it meant
// and equal keys stay equal bytes.
struct Value {
  std::variant<Null, bool, double, std::string, Array, Object> data;
};

struct Member {
  std::string key;
  Value value;
  // Byte span of the value's last occurrence in the text: where an edit of it goes.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

// Reads `text` (UTF-8; a byte that is not part of a valid sequence reads as U+FFFD) as one JSON5
// value with nothing but white space and comments around it. Nesting deeper than `kMaxDepth`
// is a fault rather than a risk to the stack.
inline constexpr std::size_t kMaxDepth = 1000;
std::expected<Value, Fault> Parse(std::string_view text);

// How a value reads in the table and the dialogs: a string as it is, anything else as page
// script's JSON.stringify writes it. Always well-formed UTF-8: an unpaired surrogate shows as
// U+FFFD in a plain string and as its \u escape in JSON, as JSON.stringify writes it.
std::string DisplayText(const Value& value);

// The place of byte `offset` of `text` as faults give it (line feeds end lines; a column counts
// characters), with `message`: for a reason found after reading, such as a value of the wrong kind.
Fault FaultAt(std::string_view text, std::size_t offset, std::string message);

// The quick way to many large files: the members of the text's top-level object, read to the
// same rules and faults as Parse but without building any value.
struct MemberView {
  std::string_view key;
  std::string_view text;   // a string value's text, as a Value's string holds it; else empty
  bool is_string = false;
  std::size_t value_begin = 0;  // the value's span, as Member's
  std::size_t value_end = 0;
};

// Views point into the text that was read, which must outlive this, or into `unescaped`
// where escapes made a key or string differ from its source.
struct Members {
  Members() = default;
  Members(Members&&) = default;
  Members& operator=(Members&&) = default;
  Members(const Members&) = delete;  // a copy's views would point into the original
  Members& operator=(const Members&) = delete;

  bool is_object = false;         // false: the text is one value, but no object
  std::size_t value_begin = 0;    // where that value starts, past white space and comments
  std::vector<MemberView> members;  // in page script's order, as Object's
  std::deque<std::string> unescaped;
};

std::expected<Members, Fault> ReadMembers(std::string_view text);

// A member's value as DisplayText shows it; `text` is the text it was read from.
std::string DisplayText(const MemberView& member, std::string_view text);

}  // namespace functions::json5
