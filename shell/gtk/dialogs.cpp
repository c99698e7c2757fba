#include "shell/gtk/dialogs.hpp"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <utility>

#include "shell/dialog_rules.hpp"
#include "shell/gtk/gobject.hpp"
#include "shell/gtk/main_thread.hpp"

namespace shell::gtk {

namespace {

constexpr const char* kShownKey = "keldrane-dialog";

}  // namespace

// What a shown dialog's handlers need; owned by the dialog.
struct Shown {
  std::weak_ptr<Dialogs> owner;
  std::shared_ptr<void> request;
  MessageDialogOptions options;  // a message dialog's
};

std::expected<std::string, std::string> Dialogs::Ask(const MessageDialogOptions& options) {
  if (auto checked = CheckDialog(options); !checked) return std::unexpected(checked.error());
  return Wait(AnswerWithoutButton(options), [options](Dialogs& self, const std::shared_ptr<Request>& request) {
    self.ShowMessage(request, options);
  });
}

std::expected<std::string, std::string> Dialogs::ChooseFolder(const FolderChooserOptions& options) {
  return Wait("", [options](Dialogs& self, const std::shared_ptr<Request>& request) {
    self.ShowChooser(request, options);
  });
}

std::expected<std::string, std::string> Dialogs::Wait(std::string answer_when_closed, Show show) {
  if (std::this_thread::get_id() == main_thread_) {
    return std::unexpected(std::string("a dialog cannot wait on the main thread"));
  }
  std::lock_guard one(one_at_a_time_);
  auto request = std::make_shared<Request>();
  request->answer_when_closed = std::move(answer_when_closed);
  auto answer = request->answer.get_future();
  {
    std::lock_guard lock(state_);
    if (closed_) return std::unexpected(std::string("the window has closed"));
    current_ = request;
  }
  PostToMain([self = shared_from_this(), request, show = std::move(show)] {
    if (self->IsOpen(*request)) show(*self, request);
  });
  auto result = answer.get();
  std::lock_guard lock(state_);
  current_.reset();
  return result;
}

bool Dialogs::IsOpen(const Request& request) {
  std::lock_guard lock(state_);
  return !closed_ && !request.settled;
}

void Dialogs::Settle(Request& request, std::expected<std::string, std::string> answer) {
  {
    std::lock_guard lock(state_);
    if (request.settled) return;
    request.settled = true;
  }
  if (auto take_down = std::exchange(request.take_down, nullptr)) take_down();
  request.answer.set_value(std::move(answer));
}

void Dialogs::ShowMessage(const std::shared_ptr<Request>& request, const MessageDialogOptions& options) {
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", options.title.c_str());
  if (!options.message.empty()) {
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", options.message.c_str());
  }
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

  // The first button takes the place of honour at the right, the others follow leftwards,
  // as alerts lay them out. A button's response id is its position in the options.
  const auto buttons = DialogButtons(options);
  for (std::size_t i = buttons.size(); i-- > 0;) {
    GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].c_str(), static_cast<gint>(i));
    gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);  // labels are shown as given
  }
  if (const auto default_button = ButtonForKey(options, DialogKey::kReturn)) {
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), static_cast<gint>(*default_button));
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), static_cast<gint>(*default_button));
    gtk_widget_grab_focus(button);
  }

  g_object_set_data_full(G_OBJECT(dialog), kShownKey, new Shown{weak_from_this(), request, options},
                         [](gpointer data) { delete static_cast<Shown*>(data); });
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), nullptr);
  request->take_down = [dialog] { gtk_widget_destroy(dialog); };
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

void Dialogs::ShowChooser(const std::shared_ptr<Request>& request, const FolderChooserOptions& options) {
  // The native chooser is the desktop's own (through its portal where there is one); without a
  // portal GTK shows its file chooser dialog, titled the same.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(options.title.c_str(), parent_,
                                                              GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  if (!options.start_folder.empty()) {
    // A folder that is gone leaves the chooser where it would start anyway.
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), options.start_folder.c_str());
  }
  g_object_set_data_full(G_OBJECT(chooser), kShownKey, new Shown{weak_from_this(), request, {}},
                         [](gpointer data) { delete static_cast<Shown*>(data); });
  g_signal_connect(chooser, "response", G_CALLBACK(OnChooserResponse), nullptr);
  request->take_down = [chooser] {
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser));
    // Let go later: this may run inside the chooser's own response signal.
    g_idle_add(
        [](gpointer object) {
          g_object_unref(object);
          return G_SOURCE_REMOVE;
        },
        chooser);
  };
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

gboolean Dialogs::OnKey(GtkWidget* dialog, GdkEventKey* event, gpointer) {
  std::optional<DialogKey> key;
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: key = DialogKey::kReturn; break;
    case GDK_KEY_Escape: key = DialogKey::kEscape; break;
    default: return FALSE;  // Tab, Space and the rest work as in any dialog
  }
  // Return and Escape answer only through the buttons named for them: never the focused
  // button, never the dialog's own close binding.
  const auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(dialog), kShownKey));
  if (const auto button = ButtonForKey(shown->options, *key)) {
    gtk_dialog_response(GTK_DIALOG(dialog), static_cast<gint>(*button));
  }
  return TRUE;
}

void Dialogs::OnResponse(GtkDialog* dialog, gint response, gpointer) {
  auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(dialog), kShownKey));
  const auto owner = shown->owner.lock();
  const auto request = std::static_pointer_cast<Request>(shown->request);
  if (!owner) return;
  const auto buttons = DialogButtons(shown->options);
  if (response >= 0 && static_cast<std::size_t>(response) < buttons.size()) {
    owner->Settle(*request, buttons[static_cast<std::size_t>(response)]);
  } else {
    // Closed by the window manager: as if the alert ended without a button.
    owner->Settle(*request, AnswerWithoutButton(shown->options));
  }
}

void Dialogs::OnChooserResponse(GtkNativeDialog* chooser, gint response, gpointer) {
  auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(chooser), kShownKey));
  const auto owner = shown->owner.lock();
  const auto request = std::static_pointer_cast<Request>(shown->request);
  if (!owner) return;
  std::string chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    // The path's bytes as the file system has them.
    if (const GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))); path) chosen = path.get();
  }
  owner->Settle(*request, std::move(chosen));
}

void Dialogs::SetTitle(const std::string& title) {
  PostToMain([weak = weak_from_this(), title] {
    const auto self = weak.lock();
    if (!self) return;
    std::lock_guard lock(self->state_);
    if (!self->closed_) gtk_window_set_title(self->parent_, title.c_str());
  });
}

void Dialogs::Close() {
  std::shared_ptr<Request> open;
  {
    std::lock_guard lock(state_);
    closed_ = true;
    open = current_;
  }
  if (open) Settle(*open, open->answer_when_closed);
}

}  // namespace shell::gtk
