#include "ui/undo.hpp"

namespace ui {

WriteAnswer UndoHandler(const functions::FileChanges& last) {
  if (last.empty()) return {"Error undoing: there is no change to undo", {}};
  auto restored = functions::RestoreChanges(last);
  if (!restored) return {"Error undoing: " + restored.error().error.text, {}};
  return {std::string(kUndone), std::move(*restored)};
}

}  // namespace ui
