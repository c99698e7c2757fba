#pragma once
// Serves the page server's answers to the web view under our own scheme, from memory.
#include <webkit2/webkit2.h>

#include "shell/page_server.hpp"

namespace shell::gtk {

// Registers the scheme on `context` as secure and CORS-enabled, so the page's module scripts
// (loaded with crossorigin) run as they would from a secure origin. `server` must outlive
// the context's use.
void RegisterPageScheme(WebKitWebContext* context, const PageServer& server);

}  // namespace shell::gtk
