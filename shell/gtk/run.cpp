// The GTK face of the shell: one window with a web view showing the carried page.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "shell/binding.hpp"
#include "shell/call_tracker.hpp"
#include "shell/gtk/automation.hpp"
#include "shell/gtk/bridge.hpp"
#include "shell/gtk/context.hpp"
#include "shell/gtk/dialogs.hpp"
#include "shell/gtk/gobject.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/page_scheme.hpp"
#include "shell/gtk/web_view.hpp"
#include "shell/heap_release.hpp"
#include "shell/log.hpp"
#include "shell/origin.hpp"
#include "shell/page_server.hpp"
#include "shell/runtime_script.hpp"
#include "shell/shell.hpp"

namespace shell {

namespace {

// Start-up failures the program cannot run without end it before any window opens.
[[noreturn]] void Fatal(const std::string& text) {
  LogError("cannot start: " + text);
  std::exit(1);
}

// How long quitting waits for calls still running.
constexpr std::chrono::seconds kQuitGrace{5};

// Growth of the process that makes its freed heap worth giving back: twenty loads of 40 files of
// 10,000 keys left about 15 MB free in the heaps of the threads that read them.
constexpr std::size_t kHeapGrowthToRelease = 4 << 20;

gboolean OnQuitSignal(gpointer loop) {
  std::fputs("\nCtrl+C detected. Shutting down...\n", stderr);
  std::fflush(stderr);
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

}  // namespace

std::expected<void, std::string> Run(const Settings& settings) {
  auto binding = Binding::Create(settings.bind);
  if (!binding) Fatal(binding.error());
  const auto token = NewToken();
  const auto server =
      PageServer::Create(settings.pages, {MessageChannelScript(token), RuntimeScript(binding->Names())}, NewToken());
  if (!server) Fatal(server.error());

  if (gtk_init_check(nullptr, nullptr) == FALSE) {
    return std::unexpected(std::string("cannot open a window: no display could be opened (is DISPLAY set?)"));
  }
  g_set_application_name(settings.title.c_str());

  gtk::GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
  const auto quit = [loop = loop.get()] { g_main_loop_quit(loop); };

  // Ephemeral: the page keeps nothing between runs, so nothing of it goes to disk.
  gtk::GObjectPtr<WebKitWebContext> web_context(webkit_web_context_new_ephemeral());
  gtk::RegisterPageScheme(web_context.get(), *server);
  gtk::GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  const bool automated = gtk::AutomationRequested();
  const auto view = gtk::CreateWebView(web_context.get(), content.get(), automated, settings.background);
  if (automated) gtk::AllowAutomation(web_context.get(), view.get());

  const auto window = gtk::CreateMainWindow(settings, view.get(), quit);
  // The view asks to close (a driver ending its session, or window.close()): the app never
  // stays running without its page.
  g_signal_connect_swapped(view.get(), "close", G_CALLBACK(g_main_loop_quit), loop.get());
  const auto dialogs = std::make_shared<gtk::Dialogs>(GTK_WINDOW(window.get()));
  const auto context = std::make_shared<Context>(dialogs);
  const auto calls = CallTracker::Create();
  const auto bridge = std::make_shared<gtk::Bridge>(std::move(*binding), token, context, calls);
  bridge->Attach(content.get(), view.get());

  const gtk::SourceId on_interrupt(g_unix_signal_add(SIGINT, OnQuitSignal, loop.get()));
  const gtk::SourceId on_terminate(g_unix_signal_add(SIGTERM, OnQuitSignal, loop.get()));
  const gtk::SourceId on_hang_up(g_unix_signal_add(SIGHUP, OnQuitSignal, loop.get()));
  // Looked at each second: a load's freed heap goes back at the first look after the process
  // stopped growing, a second or two after its table is drawn.
  const HeapWatch heap_watch(std::chrono::seconds(1), kHeapGrowthToRelease);

  if (settings.on_startup) {
    // The hook may block (it touches the disk); the page loads meanwhile.
    std::thread([hook = settings.on_startup, context, ticket = calls->Begin()] { hook(context.get()); }).detach();
  }

  webkit_web_view_load_uri(view.get(), std::string(kStartUri).c_str());
  gtk_widget_show_all(window.get());
  gtk_window_present(GTK_WINDOW(window.get()));
  g_main_loop_run(loop.get());

  // The window goes at once. Tasks waiting on a dialog get their answer, which writes nothing;
  // results of calls still running go nowhere. A write that the user confirmed is let finish,
  // for a few seconds at most: then no task is left to outlive the objects it calls into.
  gtk_widget_hide(window.get());
  dialogs->Close();
  context->watches().Close();
  bridge->Detach();
  if (!calls->WaitUntilIdle(kQuitGrace)) {
    LogError("quitting while " + std::to_string(calls->running()) + " call(s) still run");
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return {};
}

}  // namespace shell
