#pragma once
// Carries calls from the page to the bound methods and their outcomes back.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "shell/binding.hpp"
#include "shell/call_tracker.hpp"
#include "shell/gtk/gobject.hpp"
#include "shell/runtime_script.hpp"

namespace shell {
class Context;
}

namespace shell::gtk {

class Bridge : public std::enable_shared_from_this<Bridge> {
 public:
  // A settlement ready for the view: the function body and its named arguments.
  struct Arguments {
    std::string body;
    GVariantPtr values;
  };

  // `context` is kept alive by every call task, since methods may reach it until they end;
  // `calls` counts the tasks while they run.
  Bridge(Binding binding, std::string token, std::shared_ptr<Context> context, std::shared_ptr<CallTracker> calls)
      : binding_(std::move(binding)),
        token_(std::move(token)),
        context_(std::move(context)),
        calls_(std::move(calls)) {}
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
  void Deliver(const Arguments& arguments);

  Binding binding_;
  std::string token_;
  std::shared_ptr<Context> context_;
  std::shared_ptr<CallTracker> calls_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  gulong handler_ = 0;
  UserScriptPtr relay_;
};

}  // namespace shell::gtk
