#include "shell/gtk/menu_bar.hpp"

#include <gdk/gdkkeysyms.h>

#include "shell/gtk/gobject.hpp"

namespace shell::gtk {

namespace {

struct Shortcut {
  guint key = 0;
  GdkModifierType modifiers = GdkModifierType(0);
};

constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kCtrlShift = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
constexpr auto kCtrlShiftAlt = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);

class MenuBuilder {
 public:
  explicit MenuBuilder(GtkWindow* window) : accelerators_(gtk_accel_group_new()) {
    gtk_window_add_accel_group(window, accelerators_.get());
  }

  GtkWidget* Menu(GtkWidget* bar, const char* title) {
    GtkWidget* top = gtk_menu_item_new_with_label(title);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), accelerators_.get());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    return menu;
  }

  void Item(GtkWidget* menu, const char* label, Shortcut shortcut, std::function<void()> action) {
    GtkWidget* item = gtk_menu_item_new_with_label(label);
    // The item owns its action and frees it with the item.
    g_signal_connect_data(
        item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }),
        new std::function<void()>(std::move(action)),
        [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
    if (shortcut.key != 0) {
      gtk_widget_add_accelerator(item, "activate", accelerators_.get(), shortcut.key, shortcut.modifiers, GTK_ACCEL_VISIBLE);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }

  void Separator(GtkWidget* menu) { gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new()); }

 private:
  // The window takes a reference of its own.
  GObjectPtr<GtkAccelGroup> accelerators_;
};

bool IsMaximised(GtkWindow* window) { return gtk_window_is_maximized(window) != FALSE; }

bool IsFullScreen(GtkWindow* window) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  return surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

}  // namespace

GtkWidget* BuildMenuBar(GtkWindow* window, WebKitWebView* view, const std::string& app_name,
                        std::function<void()> quit) {
  MenuBuilder build(window);
  GtkWidget* bar = gtk_menu_bar_new();

  GtkWidget* app = build.Menu(bar, app_name.c_str());
  build.Item(app, ("Quit " + app_name).c_str(), {GDK_KEY_q, kCtrl}, std::move(quit));

  // Editing goes to the page's focused field through the web view's own commands, so the
  // page sees the same events as for typed shortcuts.
  GtkWidget* edit = build.Menu(bar, "Edit");
  const auto command = [view](const char* name) { return [view, name] { webkit_web_view_execute_editing_command(view, name); }; };
  build.Item(edit, "Undo", {GDK_KEY_z, kCtrl}, command(WEBKIT_EDITING_COMMAND_UNDO));
  build.Item(edit, "Redo", {GDK_KEY_z, kCtrlShift}, command(WEBKIT_EDITING_COMMAND_REDO));
  build.Separator(edit);
  build.Item(edit, "Cut", {GDK_KEY_x, kCtrl}, command(WEBKIT_EDITING_COMMAND_CUT));
  build.Item(edit, "Copy", {GDK_KEY_c, kCtrl}, command(WEBKIT_EDITING_COMMAND_COPY));
  build.Item(edit, "Paste", {GDK_KEY_v, kCtrl}, command(WEBKIT_EDITING_COMMAND_PASTE));
  build.Item(edit, "Paste and Match Style", {GDK_KEY_v, kCtrlShiftAlt},
             command(WEBKIT_EDITING_COMMAND_PASTE_AS_PLAIN_TEXT));
  build.Item(edit, "Delete", {}, command("Delete"));
  build.Item(edit, "Select All", {GDK_KEY_a, kCtrl}, command(WEBKIT_EDITING_COMMAND_SELECT_ALL));

  GtkWidget* windows = build.Menu(bar, "Window");
  build.Item(windows, "Minimize", {GDK_KEY_m, kCtrl}, [window] { gtk_window_iconify(window); });
  build.Item(windows, "Zoom", {}, [window] {
    if (IsMaximised(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
  });
  build.Item(windows, "Full Screen", {GDK_KEY_F11, GdkModifierType(0)}, [window] {
    if (IsFullScreen(window)) {
      gtk_window_unfullscreen(window);
    } else {
      gtk_window_fullscreen(window);
    }
  });
  return bar;
}

}  // namespace shell::gtk
