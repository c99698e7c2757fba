#include "functions/file_lock.hpp"

#include <mutex>
#include <unordered_map>

namespace functions {

struct FileLock::Slot {
  std::mutex mutex;
  std::size_t holders = 0;  // guarded by the table's mutex
};

namespace {

// The table of files being written in this process.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<FileLock::Slot>> slots;
};

Table& Locks() {
  static Table table;
  return table;
}

}  // namespace

FileLock::FileLock(std::string resolved_path) : key_(std::move(resolved_path)) {
  Table& table = Locks();
  {
    std::lock_guard guard(table.mutex);
    auto& slot = table.slots[key_];
    if (!slot) slot = std::make_shared<Slot>();
    ++slot->holders;
    slot_ = slot;
  }
  slot_->mutex.lock();
}

FileLock::~FileLock() {
  slot_->mutex.unlock();
  Table& table = Locks();
  std::lock_guard guard(table.mutex);
  if (--slot_->holders == 0) table.slots.erase(key_);
}

}  // namespace functions
