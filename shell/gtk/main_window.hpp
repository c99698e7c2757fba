#pragma once
// The application's one window: menu bar above the web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "shell/gtk/gobject.hpp"
#include "shell/shell.hpp"

namespace shell::gtk {

// Builds the window from the settings (title, content size, start state, background) with
// `view` as its content; closing it calls `quit` and leaves destroying it to the owner.
WindowPtr CreateMainWindow(const Settings& settings, WebKitWebView* view, std::function<void()> quit);

}  // namespace shell::gtk
