#include "shell/gtk/web_view.hpp"

#include <string>

#include "shell/log.hpp"
#include "shell/origin.hpp"

namespace shell::gtk {

namespace {

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    LogError("refused to open a new window");
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && IsOwnUri(uri)) return FALSE;
  // The page and the bridge belong to our origin alone; a link elsewhere must not take the
  // window (and the bound methods) with it.
  LogError(std::string("refused to navigate to ") + (uri != nullptr ? uri : "(none)"));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;  // no menu anywhere on the page, text fields included
}

}  // namespace

GObjectPtr<WebKitWebView> CreateWebView(WebKitWebContext* context, WebKitUserContentManager* content, bool automated,
                                        Rgba background) {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);

  auto view = Sink(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                                content, "settings", settings.get(), "is-controlled-by-automation",
                                                automated ? TRUE : FALSE, nullptr)));
  const GdkRGBA colour{background.r / 255.0, background.g / 255.0, background.b / 255.0, background.a / 255.0};
  webkit_web_view_set_background_color(view.get(), &colour);
  g_signal_connect(view.get(), "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  g_signal_connect(view.get(), "context-menu", G_CALLBACK(OnContextMenu), nullptr);
  return view;
}

}  // namespace shell::gtk
