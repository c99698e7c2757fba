#pragma once
// A reader of JSON5 texts, as a language file's object is written. It accepts exactly what the
// page's JSON5 library accepts and gives the same object, so that the host's answer to "does
// this file hold this key" is the one the module gives when it runs.
#include <cstddef>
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

// Strings are UTF-8; a lone surrogate written as an escape is kept in generalised UTF-8
// (three bytes, ED A0 80 .. ED BF BF), so that no escape loses what it meant.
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
// script's JSON.stringify writes it.
std::string DisplayText(const Value& value);

}  // namespace functions::json5
