#include "shell/gtk/bridge.hpp"

#include <chrono>
#include <exception>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "shell/gtk/gobject.hpp"
#include "shell/gtk/main_thread.hpp"
#include "shell/log.hpp"
#include "shell/origin.hpp"
#include "shell/runtime_script.hpp"

namespace shell::gtk {

namespace {

// How the relay reaches the handler registered below: through the view's named message
// handlers, in the relay's own world. Taken once, when each document starts.
std::string PostFunction() {
  return "((handler) => (message) => handler.postMessage(message))(window.webkit.messageHandlers." +
         std::string(kMessageHandler) + ")";
}

std::string CurrentUri(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr ? uri : "";
}

// A text as a string value. The text is lent to the toolkit as it is, without a copy or a
// second check: it is valid UTF-8 already, and a whole folder runs to megabytes.
GVariant* TextValue(std::string text) {
  auto* held = new std::string(std::move(text));
  held->push_back('\0');  // a serialised string value ends in NUL
  const GBytesPtr bytes(g_bytes_new_with_free_func(held->data(), held->size(),
                                                   [](gpointer data) { delete static_cast<std::string*>(data); }, held));
  return g_variant_new_from_bytes(G_VARIANT_TYPE_STRING, bytes.get(), TRUE);
}

// Held by us: the view takes no ownership, and a floating value would never be freed.
GVariantPtr Held(GVariantDict& values) { return GVariantPtr(g_variant_ref_sink(g_variant_dict_end(&values))); }

// The settlement as the view takes it: each run of a large result, paced, then the settlement.
Bridge::Delivery ToDelivery(Settlement settlement) {
  Bridge::Delivery delivery;
  delivery.reserve(settlement.runs.size() + 1);
  for (auto& run : settlement.runs) {
    GVariantDict values;
    g_variant_dict_init(&values, nullptr);
    g_variant_dict_insert_value(&values, "id", g_variant_new_int64(settlement.id));
    g_variant_dict_insert_value(&values, "path", TextValue(std::move(run.path)));
    g_variant_dict_insert_value(&values, "text", TextValue(std::move(run.elements)));
    delivery.push_back({.body = std::string(kRunBody), .values = Held(values), .paced = true});
  }
  GVariantDict values;
  g_variant_dict_init(&values, nullptr);
  g_variant_dict_insert_value(&values, "id", g_variant_new_int64(settlement.id));
  g_variant_dict_insert_value(&values, "text", TextValue(std::move(settlement.text)));
  if (settlement.host_ms) g_variant_dict_insert_value(&values, "host", g_variant_new_double(*settlement.host_ms));
  delivery.push_back({.body = std::move(settlement.body), .values = Held(values), .paced = false});
  return delivery;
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
  // The handler lives in a world of ours, where only the relay runs, and the relay only in the
  // top frame of our own origin: so every message that arrives was sent by that frame. The
  // view gives no sending frame with a message; this is how its origin is known.
  const std::string handler(kMessageHandler);
  const std::string world(kScriptWorld);
  webkit_user_content_manager_register_script_message_handler_in_world(manager, handler.c_str(), world.c_str());
  const std::string pattern = std::string(kStartUri) + "*";
  const char* const allowed[] = {pattern.c_str(), nullptr};
  relay_ = UserScriptPtr(webkit_user_script_new_for_world(RelayScript(PostFunction()).c_str(),
                                                          WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(),
                                                          allowed, nullptr));
  webkit_user_content_manager_add_script(manager, relay_.get());
}

void Bridge::Detach() {
  if (manager_ != nullptr && handler_ != 0) {
    g_signal_handler_disconnect(manager_, handler_);
    webkit_user_content_manager_unregister_script_message_handler_in_world(
        manager_, std::string(kMessageHandler).c_str(), std::string(kScriptWorld).c_str());
    webkit_user_content_manager_remove_script(manager_, relay_.get());
  }
  relay_.reset();
  queued_.clear();
  awaiting_paced_ = false;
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
    Deliver(ToDelivery(Settle(call->id, std::unexpected(invocation.error()), std::nullopt)));
    return;
  }
  Start(call->id, std::move(*invocation));
}

void Bridge::Start(std::int64_t id, Invocation invocation) {
  auto task = [weak = weak_from_this(), context = context_, ticket = calls_->Begin(), id,
               invocation = std::move(invocation)] {
    const auto began = std::chrono::steady_clock::now();
    auto outcome = RunMethod(invocation);
    const std::chrono::duration<double, std::milli> ran = std::chrono::steady_clock::now() - began;
    // Made ready here rather than on the main thread, which also draws the window.
    auto delivery = std::make_shared<Delivery>(ToDelivery(Settle(id, std::move(outcome), ran.count())));
    PostToMain([weak, delivery] {
      if (const auto self = weak.lock()) self->Deliver(std::move(*delivery));
    });
  };
  try {
    std::thread(std::move(task)).detach();
  } catch (const std::system_error& error) {
    const std::string text = std::string("cannot start the call: ") + error.what();
    LogError(text);
    Deliver(ToDelivery(Settle(id, std::unexpected(text), std::nullopt)));
  }
}

void Bridge::Deliver(Delivery delivery) {
  if (view_ == nullptr) return;
  // Behind every call handed over before it, so calls settle in the order they finished.
  for (auto& arguments : delivery) queued_.push_back(std::move(arguments));
  Pump();
}

void Bridge::Pump() {
  while (!awaiting_paced_ && !queued_.empty()) {
    if (view_ == nullptr || !IsOwnUri(CurrentUri(view_))) {
      queued_.clear();  // never hand results to a page that is not ours
      return;
    }
    const Arguments next = std::move(queued_.front());
    queued_.pop_front();
    GAsyncReadyCallback ran = nullptr;
    gpointer weak = nullptr;
    if (next.paced) {
      awaiting_paced_ = true;
      ran = OnPacedCallRan;
      weak = new std::weak_ptr<Bridge>(weak_from_this());
    }
    webkit_web_view_call_async_javascript_function(view_, next.body.c_str(), static_cast<gssize>(next.body.size()),
                                                   next.values.get(), nullptr, nullptr, nullptr, ran, weak);
  }
}

void Bridge::OnPacedCallRan(GObject* view, GAsyncResult* result, gpointer weak_self) {
  const std::unique_ptr<std::weak_ptr<Bridge>> weak(static_cast<std::weak_ptr<Bridge>*>(weak_self));
  GError* error = nullptr;
  // What the part's call gave back is nothing to keep; a failure (the page went away) ends the
  // wait all the same, and the queue then finds out whether the page is still ours.
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  if (error != nullptr) g_error_free(error);
  const auto self = weak->lock();
  if (!self || self->view_ == nullptr) return;
  self->awaiting_paced_ = false;
  self->Pump();
}

}  // namespace shell::gtk
