#pragma once
// Handing work from call tasks to the thread that runs the event loop and owns every widget.
#include <functional>

namespace shell::gtk {

// Queues `work` on the default main context. Work queued from one thread runs in the order
// it was queued, and everything queued runs in queue order across threads too.
void PostToMain(std::function<void()> work);

}  // namespace shell::gtk
