// The window: the App bound into the page, shown until the application quits. Built as the
// module that the entry loads (window_module.hpp).
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app.hpp"
#include "pages.hpp"
#include "shell/shell.hpp"
#include "ui/command_line.hpp"

extern "C" __attribute__((visibility("default"))) int KeldraneWindowMain(int argc, char** argv) {
  // The entry has answered every command line that needs no window; this one opens it, with the
  // folder to load at start if it names one.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto command = ui::ReadCommandLine(args);
  const auto* open = std::get_if<ui::OpenWindow>(&command);
  auto app = NewApp(open != nullptr ? open->folder : std::nullopt);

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
