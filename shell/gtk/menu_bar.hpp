#pragma once
// The window's menu bar: quitting, the editing commands a page's text fields need for their
// clipboard shortcuts, and window sizing.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace shell::gtk {

// Builds the bar for `window`, adding its shortcuts to the window. Edit commands act on the
// focused element of `view`.
GtkWidget* BuildMenuBar(GtkWindow* window, WebKitWebView* view, const std::string& app_name,
                        std::function<void()> quit);

}  // namespace shell::gtk
