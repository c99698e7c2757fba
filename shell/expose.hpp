#pragma once
// Binds a member function for page script by its signature: the number of arguments the page
// must send is the number of parameters, each parameter is a text, and the return value is
// answered by ResultText's rules. So a method is bound in one line:
//
//   shell::Expose("ReadKeyTableHandler", this, &App::ReadKeyTableHandler)
//
// The object must outlive the window, as the shell calls it until the window closes.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/result_text.hpp"
#include "shell/shell.hpp"

namespace shell {

namespace detail {

// Page script sends texts (a null arrives as the empty text); other kinds are refused by the
// argument decoder before a method runs.
template <typename Parameter>
inline constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<Parameter>, std::string>;

template <typename Object, typename Function, std::size_t... I>
Answer Call(Object* object, Function function, const std::vector<std::string>& args, std::index_sequence<I...>) {
  using Result = decltype((object->*function)(args[I]...));
  if constexpr (std::is_void_v<Result>) {
    (object->*function)(args[I]...);
    return std::string("null");
  } else {
    return ResultText((object->*function)(args[I]...));
  }
}

template <typename Object, typename Function, typename... Parameters>
Method Bound(std::string name, Object* object, Function function) {
  static_assert((kIsText<Parameters> && ...), "a bound method takes texts: std::string or const std::string&");
  return Method{
      .name = std::move(name),
      .arity = sizeof...(Parameters),
      .call = [object, function](const std::vector<std::string>& args) {
        return Call(object, function, args, std::index_sequence_for<Parameters...>{});
      },
  };
}

}  // namespace detail

template <typename Object, typename Result, typename... Parameters>
Method Expose(std::string name, Object* object, Result (Object::*function)(Parameters...)) {
  return detail::Bound<Object, decltype(function), Parameters...>(std::move(name), object, function);
}

template <typename Object, typename Result, typename... Parameters>
Method Expose(std::string name, const Object* object, Result (Object::*function)(Parameters...) const) {
  return detail::Bound<const Object, decltype(function), Parameters...>(std::move(name), object, function);
}

}  // namespace shell
