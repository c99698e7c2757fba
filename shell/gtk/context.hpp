#pragma once
// The GTK form of the shell's context: what the start-up hook receives.
#include <memory>

#include "shell/gtk/dialogs.hpp"

namespace shell {

// What the start-up hook receives: the way to the running window's dialogs. Kept alive by
// every task that may still use it, so it outlives the window if it must.
class Context {
 public:
  explicit Context(std::shared_ptr<gtk::Dialogs> dialogs) : dialogs_(std::move(dialogs)) {}
  gtk::Dialogs& dialogs() const { return *dialogs_; }

 private:
  std::shared_ptr<gtk::Dialogs> dialogs_;
};

}  // namespace shell
