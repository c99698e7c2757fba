#pragma once
// Carries calls from the page to the bound methods and their outcomes back.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "shell/binding.hpp"

namespace shell {
class Context;
}

namespace shell::gtk {

class Bridge : public std::enable_shared_from_this<Bridge> {
 public:
  // `context` is kept alive by every call task, since methods may reach it until they end.
  Bridge(Binding binding, std::string token, std::shared_ptr<Context> context)
      : binding_(std::move(binding)), token_(std::move(token)), context_(std::move(context)) {}
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge() { Detach(); }

  // Listens on `manager`'s message handler and answers through `view`. Main thread.
  void Attach(WebKitUserContentManager* manager, WebKitWebView* view);

  // Stops listening; outcomes of calls still running are dropped. Main thread.
  void Detach();

 private:
  static void OnMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* message, gpointer self);
  void Receive(WebKitJavascriptResult* message);
  void Start(std::int64_t id, Invocation invocation);
  void Deliver(std::int64_t id, const std::expected<std::string, std::string>& outcome);

  Binding binding_;
  std::string token_;
  std::shared_ptr<Context> context_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  gulong handler_ = 0;
};

}  // namespace shell::gtk
