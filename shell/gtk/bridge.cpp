#include "shell/gtk/bridge.hpp"

#include <exception>
#include <string_view>
#include <system_error>
#include <thread>

#include "shell/gtk/gobject.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/log.hpp"
#include "shell/origin.hpp"
#include "shell/runtime_script.hpp"

namespace shell::gtk {

namespace {

std::string CurrentUri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr ? uri : "";
}

std::expected<std::string, std::string> RunMethod(const Invocation& invocation) {
  try {
    return invocation.call(invocation.args);
  } catch (const std::exception& error) {
    return std::unexpected(std::string("method failed: ") + error.what());
  } catch (...) {
    return std::unexpected(std::string("method failed"));
  }
}

}  // namespace

void Bridge::Attach(WebKitUserContentManager* manager, WebKitWebView* view) {
  manager_ = manager;
  view_ = view;
  const std::string signal = "script-message-received::" + std::string(kMessageHandler);
  handler_ = g_signal_connect(manager, signal.c_str(), G_CALLBACK(OnMessage), this);
  webkit_user_content_manager_register_script_message_handler(manager, std::string(kMessageHandler).c_str());
}

void Bridge::Detach() {
  if (manager_ != nullptr && handler_ != 0) {
    g_signal_handler_disconnect(manager_, handler_);
    webkit_user_content_manager_unregister_script_message_handler(manager_, std::string(kMessageHandler).c_str());
  }
  manager_ = nullptr;
  view_ = nullptr;
  handler_ = 0;
}

void Bridge::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
  static_cast<Bridge*>(self)->Receive(message);
}

void Bridge::Receive(WebKitJavascriptResult* message) {
  if (view_ == nullptr) return;
  // Only the page we served, in our own origin, may call; anything else is dropped unanswered.
  const auto uri = CurrentUri(view_);
  if (!IsOwnUri(uri)) {
    LogError("bridge: dropped a message while showing " + uri);
    return;
  }
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) {
    LogError("bridge: dropped a message that is not text");
    return;
  }
  const GCharPtr text(jsc_value_to_string(value));
  auto call = DecodeMessage(text.get(), token_);
  if (!call) {
    LogError("bridge: dropped a message: " + call.error());
    return;
  }
  auto invocation = binding_.Prepare(*call);
  if (!invocation) {
    LogError(invocation.error());
    Deliver(call->id, std::unexpected(invocation.error()));
    return;
  }
  Start(call->id, std::move(*invocation));
}

void Bridge::Start(std::int64_t id, Invocation invocation) {
  auto task = [weak = weak_from_this(), context = context_, id, invocation = std::move(invocation)] {
    auto outcome = RunMethod(invocation);
    PostToMain([weak, id, outcome = std::move(outcome)] {
      if (const auto self = weak.lock()) self->Deliver(id, outcome);
    });
  };
  try {
    std::thread(std::move(task)).detach();
  } catch (const std::system_error& error) {
    const std::string text = std::string("cannot start the call: ") + error.what();
    LogError(text);
    Deliver(id, std::unexpected(text));
  }
}

void Bridge::Deliver(std::int64_t id, const std::expected<std::string, std::string>& outcome) {
  if (view_ == nullptr) return;
  if (!IsOwnUri(CurrentUri(view_))) return;  // never hand results to a page that is not ours
  const auto script = SettleScript(id, outcome);
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace shell::gtk
