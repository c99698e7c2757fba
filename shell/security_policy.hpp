#pragma once
// The Content-Security-Policy that every answer of the page server carries.
#include <string>
#include <string_view>

namespace shell {

// Our own origin only, for every kind of resource, and nothing from anywhere else. Inline
// script runs only when it carries `nonce` (the shell's own scripts in the index page); no
// inline style, no eval, no plugins, no frames of any kind, no forms, no <base>. Images may
// also be data: URLs, which the style sheet uses for its small icons.
std::string ContentSecurityPolicy(std::string_view nonce);

}  // namespace shell
