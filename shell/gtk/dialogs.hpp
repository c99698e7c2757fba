#pragma once
// Message dialogs asked for by call tasks and shown on the main thread, one at a time.
#include <gtk/gtk.h>

#include <expected>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/shell.hpp"

namespace shell::gtk {

class Dialogs : public std::enable_shared_from_this<Dialogs> {
 public:
  // `parent` is the main window; dialogs are modal over it. Create on the main thread.
  explicit Dialogs(GtkWindow* parent) : parent_(parent), main_thread_(std::this_thread::get_id()) {}

  // Shows a dialog and waits for its answer. Any thread but the main one.
  std::expected<std::string, std::string> Ask(const MessageDialogOptions& options);

  // At quit, on the main thread: an open dialog answers as if closed without a button, and
  // later requests fail, so no task waits for a loop that no longer runs.
  void Close();

 private:
  struct Request {
    MessageDialogOptions options;
    std::promise<std::expected<std::string, std::string>> answer;
    GtkWidget* dialog = nullptr;  // while shown
    bool settled = false;
  };

  void Show(const std::shared_ptr<Request>& request);
  void Settle(Request& request, std::expected<std::string, std::string> answer);
  static gboolean OnKey(GtkWidget* dialog, GdkEventKey* event, gpointer data);
  static void OnResponse(GtkDialog* dialog, gint response, gpointer data);

  std::mutex one_at_a_time_;  // held by the asking task until its answer is back
  std::mutex state_;          // guards what follows
  GtkWindow* parent_;
  bool closed_ = false;
  std::shared_ptr<Request> current_;
  const std::thread::id main_thread_;
};

}  // namespace shell::gtk

namespace shell {

// What the start-up hook receives: the way to the running window's dialogs. Kept alive by
// every task that may still use it, so it outlives the window if it must.
class Context {
 public:
  explicit Context(std::shared_ptr<gtk::Dialogs> dialogs) : dialogs_(std::move(dialogs)) {}
  gtk::Dialogs& dialogs() const { return *dialogs_; }

 private:
  std::shared_ptr<gtk::Dialogs> dialogs_;
};

}  // namespace shell
