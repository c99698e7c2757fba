#pragma once
// Owners for GLib memory, GLib sources and counted GLib and WebKit references, so every early
// return releases them.
#include <glib-object.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "types/handle.hpp"

namespace shell::gtk {

// One reference to a GObject. Construct from a reference the caller owns (a *_new() result);
// for a floating one, Sink() it.
template <typename T>
using GObjectPtr = types::RefHandle<T, &g_object_ref, &g_object_unref>;

template <typename T>
GObjectPtr<T> Sink(T* floating) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(floating)));
}

using GVariantPtr = types::RefHandle<GVariant, &g_variant_ref, &g_variant_unref>;
using GBytesPtr = types::RefHandle<GBytes, &g_bytes_ref, &g_bytes_unref>;
using GMainLoopPtr = types::RefHandle<GMainLoop, &g_main_loop_ref, &g_main_loop_unref>;
using UserScriptPtr = types::RefHandle<WebKitUserScript, &webkit_user_script_ref, &webkit_user_script_unref>;
using ApplicationInfoPtr =
    types::RefHandle<WebKitApplicationInfo, &webkit_application_info_ref, &webkit_application_info_unref>;

using GCharPtr = types::Handle<gchar*, &g_free>;

// A GLib source that is removed when its holder goes.
using SourceId = types::Handle<guint, &g_source_remove>;

// A top-level widget, destroyed with its holder.
using WindowPtr = types::Handle<GtkWidget*, &gtk_widget_destroy>;

}  // namespace shell::gtk
