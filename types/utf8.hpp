#pragma once
#include <string>
#include <string_view>

namespace types {

// `bytes` with every byte that is not part of a well-formed UTF-8 sequence replaced by
// U+FFFD, one replacement per such byte. Overlong forms, surrogates and code points above
// U+10FFFF are not well formed.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace types
