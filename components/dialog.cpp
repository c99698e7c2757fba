#include "components/dialog.hpp"

namespace components {

std::expected<std::string, std::string> OpenDialog(shell::Context* context, const std::string& title,
                                                   const std::string& message,
                                                   const std::string& default_button) {
  return shell::MessageDialog(context, {
                                           .title = title,
                                           .message = message,
                                           .buttons = {"YES", "NO"},
                                           .default_button = default_button,
                                           .cancel_button = "",
                                       });
}

}  // namespace components
