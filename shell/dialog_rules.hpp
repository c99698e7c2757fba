#pragma once
// What a message dialog answers, apart from how a toolkit draws it.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.hpp"

namespace shell {

inline constexpr std::size_t kMaxDialogButtons = 4;

// Fails for more buttons than an alert can hold.
std::expected<void, std::string> CheckDialog(const MessageDialogOptions& options);

// The labels shown, in the options' order; an alert always has at least "OK".
std::vector<std::string> DialogButtons(const MessageDialogOptions& options);

enum class DialogKey { kReturn, kEscape };

// The button a key presses: Return the default button, Escape the cancel button; none when
// no label equals the one named (exactly, case included).
std::optional<std::size_t> ButtonForKey(const MessageDialogOptions& options, DialogKey key);

// The answer when the alert ends without a button (the application quitting, the window
// closed): the fourth label if there is one, else the empty text.
std::string AnswerWithoutButton(const MessageDialogOptions& options);

}  // namespace shell
