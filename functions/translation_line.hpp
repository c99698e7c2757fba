#pragma once
#include <string>
#include <string_view>

namespace functions {

// `text` as the body of a single-quoted JavaScript string: backslash, apostrophe, line
// feed, carriage return, U+2028 and U+2029 escaped, every other byte as it is.
std::string EscapeSingleQuoted(std::string_view text);

// Whether `key` can stand bare as a property name: an ASCII identifier, [A-Za-z_$] then
// [A-Za-z0-9_$]*. Other identifier names are quoted, which reads the same.
bool IsPlainKey(std::string_view key);

// One member of the exported object: key, ":", the value in single quotes, ",".
std::string TranslationLine(std::string_view key, std::string_view value);

}  // namespace functions
