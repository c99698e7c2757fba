#pragma once
// The character classes of the page's JSON5 library, as code point ranges generated from the
// library itself by tools/gen-json5-unicode.mjs (ASCII included, surrogates never).
#include <cstddef>

namespace functions::json5 {

// Unicode Zs beyond what the reader lists itself (space and no-break space).
bool IsSpaceSeparator(char32_t cp);
// May begin an unquoted member name: letters, `$`, `_`.
bool IsIdStart(char32_t cp);
// May continue one: also digits, combining marks, connector punctuation, ZWNJ and ZWJ.
bool IsIdContinue(char32_t cp);

}  // namespace functions::json5
