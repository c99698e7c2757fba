#pragma once
// The web view that shows the page: locked to our origin, no developer tools, no context menu.
#include <webkit2/webkit2.h>

#include "shell/gtk/gobject.hpp"
#include "shell/shell.hpp"

namespace shell::gtk {

// `automated` views are the ones a WebDriver session may take over.
GObjectPtr<WebKitWebView> CreateWebView(WebKitWebContext* context, WebKitUserContentManager* content, bool automated,
                                        Rgba background);

}  // namespace shell::gtk
