#pragma once
// The one origin the page lives in. Pages are served from memory under a scheme of our
// own, so nothing listens on a port and no other origin can pose as the page.
#include <string_view>

namespace shell {

inline constexpr std::string_view kScheme = "keldrane";
inline constexpr std::string_view kHost = "app";
inline constexpr std::string_view kStartUri = "keldrane://app/";

// True when the URI's scheme and host are exactly ours (any path, query or fragment).
bool IsOwnUri(std::string_view uri);

}  // namespace shell
