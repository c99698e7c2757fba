/*
 * Works out from the options alone which labels a dialog shows, which button a key presses and
 * what is answered when none was pressed.
 */
#include "shell/dialog_rules.hpp"

#include <algorithm>

namespace shell {

std::expected<void, std::string> CheckDialog(const MessageDialogOptions& options) {
  if (options.buttons.size() > kMaxDialogButtons) {
    return std::unexpected("max " + std::to_string(kMaxDialogButtons) + " buttons supported (" +
                           std::to_string(options.buttons.size()) + " given)");
  }
  return {};
}

std::vector<std::string> DialogButtons(const MessageDialogOptions& options) {
  if (options.buttons.empty()) return {"OK"};
  return options.buttons;
}

std::optional<std::size_t> ButtonForKey(const MessageDialogOptions& options, DialogKey key) {
  const auto& wanted = key == DialogKey::kReturn ? options.default_button : options.cancel_button;
  const auto buttons = DialogButtons(options);
  // Escape goes on to the search, so it presses the lone button only if cancel_button is "OK".
  if (options.buttons.empty() && key == DialogKey::kReturn) return 0;  // the lone "OK"
  const auto found = std::ranges::find(buttons, wanted);
  // An empty name stands for no button, so it must not match a button with an empty label. Of
  // equal labels the first is pressed.
  if (wanted.empty() || found == buttons.end()) return std::nullopt;
  return static_cast<std::size_t>(found - buttons.begin());
}

std::string AnswerWithoutButton(const MessageDialogOptions& options) {
  return options.buttons.size() >= 4 ? options.buttons[3] : std::string{};
}

}  // namespace shell
