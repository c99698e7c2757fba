#pragma once
#include <optional>
#include <string>

#include "functions/file_set.hpp"

namespace ui {

// A write's answer for the page, and what the write changed: the App keeps the changes of
// its last successful write, so that they can be undone.
struct WriteAnswer {
  std::string message;
  std::optional<functions::FileChanges> changes;  // none when the write did not happen
};

}  // namespace ui
