#pragma once
// Dialogs asked for by call tasks and shown on the main thread, one at a time: message
// dialogs and the folder chooser. Also the window's title, which calls change the same way.
#include <gtk/gtk.h>

#include <expected>
#include <functional>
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

  // Shows the folder chooser and waits for the chosen path ("" when cancelled). Any thread but
  // the main one.
  std::expected<std::string, std::string> ChooseFolder(const FolderChooserOptions& options);

  // Retitles the main window. Any thread; does nothing once closed.
  void SetTitle(const std::string& title);

  // At quit, on the main thread: an open dialog answers as if closed without a button, and
  // later requests fail, so no task waits for a loop that no longer runs.
  void Close();

 private:
  struct Request {
    std::promise<std::expected<std::string, std::string>> answer;
    std::string answer_when_closed;      // what it answers when the window goes under it
    std::function<void()> take_down;     // removes what is shown; main thread, while shown
    bool settled = false;
  };
  using Show = std::function<void(Dialogs& self, const std::shared_ptr<Request>& request)>;

  // Shows what `show` puts up on the main thread and waits for the answer it settles.
  std::expected<std::string, std::string> Wait(std::string answer_when_closed, Show show);
  void ShowMessage(const std::shared_ptr<Request>& request, const MessageDialogOptions& options);
  void ShowChooser(const std::shared_ptr<Request>& request, const FolderChooserOptions& options);
  void Settle(Request& request, std::expected<std::string, std::string> answer);
  bool IsOpen(const Request& request);
  static gboolean OnKey(GtkWidget* dialog, GdkEventKey* event, gpointer data);
  static void OnResponse(GtkDialog* dialog, gint response, gpointer data);
  static void OnChooserResponse(GtkNativeDialog* chooser, gint response, gpointer data);

  std::mutex one_at_a_time_;  // held by the asking task until its answer is back
  std::mutex state_;          // guards what follows
  GtkWindow* parent_;
  bool closed_ = false;
  std::shared_ptr<Request> current_;
  const std::thread::id main_thread_;
};

}  // namespace shell::gtk
