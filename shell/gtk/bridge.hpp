#pragma once
// Carries calls from the page to the bound methods and their outcomes back.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <string>
#include <vector>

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
  // A script call ready for the view: the function body and its named arguments. A paced
  // call (a part of a large answer) is let through alone: the next call goes once the page has
  // run it, so the page's main thread takes one part per task and answers input in between.
  struct Arguments {
    std::string body;
    GVariantPtr values;
    bool paced = false;
  };
  // A settlement as the view takes it: its parts, then the settlement itself.
  using Delivery = std::vector<Arguments>;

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
  void Deliver(Delivery delivery);
  // Hands queued calls to the view, up to and including the next paced one. Main thread.
  void Pump();
  static void OnPacedCallRan(GObject* view, GAsyncResult* result, gpointer weak_self);

  Binding binding_;
  std::string token_;
  std::shared_ptr<Context> context_;
  std::shared_ptr<CallTracker> calls_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  gulong handler_ = 0;
  UserScriptPtr relay_;
  std::deque<Arguments> queued_;
  bool awaiting_paced_ = false;
};

}  // namespace shell::gtk
