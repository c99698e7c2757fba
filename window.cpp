// The window: the App bound into the page, shown until the application quits. Built as the
// module that the entry loads (window_module.hpp).
#include <iostream>

#include "app.hpp"
#include "pages.hpp"
#include "shell/shell.hpp"

extern "C" __attribute__((visibility("default"))) int KeldraneWindowMain(int /*argc*/, char** /*argv*/) {
  auto app = NewApp();

  shell::Settings settings{
      .title = "Keldrane",
      .width = 1024,
      .height = 768,
      .maximised = true,
      .background = {27, 38, 54, 255},
      .pages = EmbeddedPages(),
      .on_startup = [&app](shell::Context* context) { app->startup(context); },
      .bind = {app->Bind()},
  };

  if (auto ran = shell::Run(settings); !ran) {
    std::cerr << "Error: " << ran.error() << "\n";
  }
  return 0;
}
