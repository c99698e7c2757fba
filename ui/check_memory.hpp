#pragma once

namespace ui {

// Sets the allocator up for a check, before any thread starts: one heap for every thread,
// large blocks kept in it, nothing handed back to the system until the process ends, and the
// heap grown once now over a region that asks for transparent huge pages. Nothing is done when
// the user chose allocator settings of their own (GLIBC_TUNABLES).
void PrepareMemoryForCheck();

}  // namespace ui
