#include "shell/gtk/main_thread.hpp"

#include <glib.h>

#include <memory>

namespace shell::gtk {

void PostToMain(std::function<void()> work) {
  // Always a new idle source, even on the main thread: sources of one priority dispatch in
  // the order they were added, which keeps results in the order their calls finished.
  auto* owned = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace shell::gtk
