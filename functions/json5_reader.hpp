#pragma once
// The JSON5 grammar as the page's library reads it. The reader tells a sink what it finds, in
// text order, so that the whole tree (Parse) and the quick member list (ReadMembers) come from
// one and the same reading.
#include <cstddef>
#include <expected>
#include <string_view>

#include "functions/json5.hpp"

namespace functions::json5 {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Open(bool is_object, std::size_t begin) = 0;
  virtual void Close(std::size_t end) = 0;
  // A member's key, then its value. `in_source`: the view points into the text read, and stays
  // valid; otherwise it holds only until the reader goes on.
  virtual void Name(std::string_view key, bool in_source) = 0;
  virtual void Text(std::string_view text, bool in_source, std::size_t begin, std::size_t end) = 0;
  // null, a boolean or a number.
  virtual void Scalar(Value value, std::size_t begin, std::size_t end) = 0;
};

// How many lines `text` has (line feeds + 1): a language file's member count, near enough to
// reserve room for its members.
std::size_t LinesIn(std::string_view text);

// Reads `text` as one value with nothing but white space and comments around it. After a fault
// the sink has heard part of the text and nothing more.
std::expected<void, Fault> ReadInto(std::string_view text, Sink& sink);

}  // namespace functions::json5
