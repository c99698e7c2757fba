#pragma once
// How whatever a bound method returns becomes what settles the page's promise: JSON text that
// resolves it, or the text that rejects it. One set of rules for every method:
//   std::expected<T, E>  its error's text rejects (E a std::string or a types::Error), else T
//   std::optional<T>     null when empty, else T
//   T with ToJsonText(T) that function's text, found by argument-dependent lookup: for values
//                        written straight as JSON text, such as a whole folder
//   anything else        its nlohmann::json form (texts, lists of texts, JSON trees)
// Bytes that are not UTF-8 become U+FFFD.
#include <concepts>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "types/error.hpp"

namespace shell {

using Answer = std::expected<std::string, std::string>;

std::string JsonText(const nlohmann::json& value);

template <typename T>
concept WritesOwnJsonText = requires(const T& value) {
  { ToJsonText(value) } -> std::convertible_to<std::string>;
};

namespace detail {

template <typename T>
inline constexpr bool kIsExpected = false;
template <typename T, typename E>
inline constexpr bool kIsExpected<std::expected<T, E>> = true;

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

inline std::string ErrorText(std::string error) { return error; }
inline std::string ErrorText(types::Error error) { return std::move(error.text); }

}  // namespace detail

template <typename T>
Answer ResultText(T&& value) {
  using Value = std::remove_cvref_t<T>;
  if constexpr (detail::kIsExpected<Value>) {
    if (!value) return std::unexpected(detail::ErrorText(std::move(value.error())));
    if constexpr (std::is_void_v<typename Value::value_type>) {
      return std::string("null");
    } else {
      return ResultText(std::move(*value));
    }
  } else if constexpr (detail::kIsOptional<Value>) {
    if (!value) return std::string("null");
    return ResultText(std::move(*value));
  } else if constexpr (WritesOwnJsonText<Value>) {
    return ToJsonText(value);
  } else {
    return JsonText(nlohmann::json(std::forward<T>(value)));
  }
}

}  // namespace shell
