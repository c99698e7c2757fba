#include "shell/gtk/main_window.hpp"

#include <cstdio>

#include "shell/gtk/menu_bar.hpp"

namespace shell::gtk {

namespace {

// Styles one widget alone: a provider on a style context does not reach its children.
void Style(GtkWidget* widget, const char* css) {
  // The style context takes a reference of its own.
  const GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void PaintBackground(GtkWidget* window, Rgba colour) {
  char css[128];
  std::snprintf(css, sizeof css, "window { background-color: rgba(%u, %u, %u, %.3f); }", colour.r, colour.g, colour.b,
                colour.a / 255.0);
  Style(window, css);
}

}  // namespace

WindowPtr CreateMainWindow(const Settings& settings, WebKitWebView* view, std::function<void()> quit) {
  WindowPtr window(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  auto* gtk_window = GTK_WINDOW(window.get());
  gtk_window_set_title(gtk_window, settings.title.c_str());
  PaintBackground(window.get(), settings.background);

  GtkWidget* bar = BuildMenuBar(gtk_window, view, settings.title, quit);
  // The theme draws menu bars see-through; over the page's dark colour their text would vanish.
  Style(bar, "menubar { background-color: @theme_bg_color; }");
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window.get()), box);

  // The content area (the page) is the size asked for; the menu bar comes on top of it.
  int bar_height = 0;
  gtk_widget_show_all(bar);
  gtk_widget_get_preferred_height(bar, nullptr, &bar_height);
  gtk_window_set_default_size(gtk_window, settings.width, settings.height + bar_height);
  gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
  if (settings.maximised) gtk_window_maximize(gtk_window);

  g_signal_connect_data(
      window.get(), "delete-event",
      G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return TRUE;  // the owner destroys the window once the loop has stopped
      }),
      new std::function<void()>(std::move(quit)),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
  return window;
}

}  // namespace shell::gtk
