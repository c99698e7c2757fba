#pragma once
// WebDriver control for end-to-end tests, only when KELDRANE_AUTOMATION=1 asks for it.
#include <webkit2/webkit2.h>

namespace shell::gtk {

bool AutomationRequested();

// Lets a driver start sessions on `context`; each session reports the application as
// "keldrane" and is handed `view`, which must have been created controlled by automation.
void AllowAutomation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace shell::gtk
