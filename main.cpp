#include <iostream>

#include "app.hpp"
#include "pages.hpp"
#include "shell/shell.hpp"

int main() {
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
