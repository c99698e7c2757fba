#pragma once
#include <expected>
#include <string>

#include "shell/shell.hpp"

namespace components {

// The YES/NO confirmation alert. Answers the pressed button's label ("" when the alert
// closed without one); fails when the alert cannot be shown.
std::expected<std::string, std::string> OpenDialog(shell::Context* context, const std::string& title,
                                                   const std::string& message,
                                                   const std::string& default_button);

}  // namespace components
