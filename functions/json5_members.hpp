#pragma once
// How an object's members settle once its closing brace is read: the rules of page script's
// own properties, kept apart from the reader so they can be tested alone.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "functions/json5.hpp"

namespace functions::json5 {

// The key's value as an array index: canonical decimal ("0", "7", never "07" or "+7") below
// 2^32 - 1. Such keys come first in page script, in ascending order.
std::optional<std::uint32_t> ArrayIndexOf(std::string_view key);

// `members`, given in the order of the text, afterwards in page script's order: a repeated key
// keeps its first place and takes the last value and span; array-index keys move ahead in
// ascending order. `slots` is scratch space, kept by the caller so that a text of many objects
// does not allocate it for each.
void SettleMembers(Object& members, std::vector<std::uint32_t>& slots);

}  // namespace functions::json5
