#include "shell/gtk/dialogs.hpp"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <utility>

#include "shell/dialog_rules.hpp"
#include "shell/gtk/main_thread.hpp"

namespace shell::gtk {

namespace {

constexpr const char* kShownKey = "keldrane-dialog";

}  // namespace

// What a shown dialog's handlers need; owned by the dialog widget.
struct Shown {
  std::weak_ptr<Dialogs> owner;
  std::shared_ptr<void> request;
};

std::expected<std::string, std::string> Dialogs::Ask(const MessageDialogOptions& options) {
  if (auto checked = CheckDialog(options); !checked) return std::unexpected(checked.error());
  if (std::this_thread::get_id() == main_thread_) {
    return std::unexpected(std::string("a message dialog cannot wait on the main thread"));
  }
  std::lock_guard one(one_at_a_time_);
  auto request = std::make_shared<Request>();
  request->options = options;
  auto answer = request->answer.get_future();
  {
    std::lock_guard lock(state_);
    if (closed_) return std::unexpected(std::string("the window has closed"));
    current_ = request;
  }
  PostToMain([self = shared_from_this(), request] { self->Show(request); });
  auto result = answer.get();
  std::lock_guard lock(state_);
  current_.reset();
  return result;
}

void Dialogs::Settle(Request& request, std::expected<std::string, std::string> answer) {
  {
    std::lock_guard lock(state_);
    if (request.settled) return;
    request.settled = true;
  }
  if (request.dialog != nullptr) {
    GtkWidget* dialog = std::exchange(request.dialog, nullptr);
    gtk_widget_destroy(dialog);
  }
  request.answer.set_value(std::move(answer));
}

void Dialogs::Show(const std::shared_ptr<Request>& request) {
  {
    std::lock_guard lock(state_);
    if (closed_ || request->settled) return;
  }
  const auto& options = request->options;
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

  g_object_set_data_full(G_OBJECT(dialog), kShownKey, new Shown{weak_from_this(), request},
                         [](gpointer data) { delete static_cast<Shown*>(data); });
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), nullptr);
  request->dialog = dialog;
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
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
  auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(dialog), kShownKey));
  const auto& request = *std::static_pointer_cast<Request>(shown->request);
  if (const auto button = ButtonForKey(request.options, *key)) {
    gtk_dialog_response(GTK_DIALOG(dialog), static_cast<gint>(*button));
  }
  return TRUE;
}

void Dialogs::OnResponse(GtkDialog* dialog, gint response, gpointer) {
  auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(dialog), kShownKey));
  const auto owner = shown->owner.lock();
  const auto request = std::static_pointer_cast<Request>(shown->request);
  if (!owner) return;
  const auto buttons = DialogButtons(request->options);
  if (response >= 0 && static_cast<std::size_t>(response) < buttons.size()) {
    owner->Settle(*request, buttons[static_cast<std::size_t>(response)]);
  } else {
    // Closed by the window manager: as if the alert ended without a button.
    owner->Settle(*request, AnswerWithoutButton(request->options));
  }
}

void Dialogs::Close() {
  std::shared_ptr<Request> open;
  {
    std::lock_guard lock(state_);
    closed_ = true;
    open = current_;
  }
  if (open) Settle(*open, AnswerWithoutButton(open->options));
}

}  // namespace shell::gtk

namespace shell {

std::expected<std::string, std::string> MessageDialog(Context* context, const MessageDialogOptions& options) {
  if (context == nullptr) return std::unexpected(std::string("no shell context: the window has not started"));
  return context->dialogs().Ask(options);
}

}  // namespace shell
