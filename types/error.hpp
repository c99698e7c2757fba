#pragma once
// Errors as values that carry their text, in the form `op path: description`.
#include <expected>
#include <string>
#include <string_view>

namespace types {

struct Error {
  std::string text;
  int code = 0;  // errno when the error came from the system, else 0

  static Error System(std::string_view op, std::string_view path, int errnum);
  static Error Plain(std::string text) { return Error{std::move(text), 0}; }
};

template <typename T = void>
using Result = std::expected<T, Error>;

}  // namespace types
