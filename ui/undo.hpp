#pragma once
#include <string_view>

#include "ui/write_answer.hpp"

namespace ui {

inline constexpr std::string_view kUndone = "Your last change has been undone.";

// Gives every file of `last` (the changes of the last successful write) its old bytes back,
// all or none, provided each still holds what that write left. On success the answer's
// changes are what the undo itself changed.
WriteAnswer UndoHandler(const functions::FileChanges& last);

}  // namespace ui
