#pragma once
// Reading JSON that may come from anywhere without letting its nesting reach the stack: the
// parser itself keeps no recursion, but converting, copying or printing a decoded value
// recurses once per level, and tens of thousands of levels take only a few kilobytes.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace types {

struct BoundedJson {
  nlohmann::json value;   // null when the text is not JSON
  bool too_deep = false;  // a list or object sat deeper than allowed, and was left out of `value`
  std::string error;      // the decoder's message when the text is not one JSON value
};

// Decodes `text` as one JSON value whose lists and objects nest at most `max_depth` deep (a
// top-level list counts as one). A list or object deeper than that is left out, with all it
// holds, and `too_deep` says so; the rest is kept. No exception leaves: a number beyond the
// double range, say, is an error like any other. `too_deep` is set even when the text turns
// out not to be JSON after the deep part.
inline BoundedJson ParseBoundedJson(std::string_view text, std::size_t max_depth) {
  BoundedJson result;
  const auto keep = [&result, max_depth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    // `depth` counts the lists and objects around this one.
    if (!opens || static_cast<std::size_t>(depth) < max_depth) return true;
    result.too_deep = true;
    return false;  // nothing inside it is built either
  };
  try {
    result.value = nlohmann::json::parse(text, keep);
  } catch (const nlohmann::json::exception& error) {
    result.error = error.what();
    result.value = nullptr;
  }
  return result;
}

}  // namespace types
