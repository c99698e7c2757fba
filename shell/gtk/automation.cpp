#include "shell/gtk/automation.hpp"

#include <string_view>

#include "shell/gtk/gobject.hpp"

namespace shell::gtk {

namespace {

constexpr const char* kApplicationName = "keldrane";  // the browserName a driver asks for

WebKitWebView* OnCreateWebView(WebKitAutomationSession*, gpointer view) {
  // The session drives the one window's view; it never opens a second one.
  return WEBKIT_WEB_VIEW(view);
}

void OnAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  const ApplicationInfoPtr info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), kApplicationName);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(OnCreateWebView), view);
}

}  // namespace

bool AutomationRequested() {
  const char* value = g_getenv("KELDRANE_AUTOMATION");
  return value != nullptr && std::string_view(value) == "1";
}

void AllowAutomation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(OnAutomationStarted), view);
}

}  // namespace shell::gtk
