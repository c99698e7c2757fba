#pragma once
#include <memory>
#include <string>

namespace functions {

// Holds the in-process lock of one file, keyed by its resolved path, for as long as it
// lives. Two holders of the same key wait for each other; different keys never do. Entries
// are dropped from the table when their last holder lets go.
class FileLock {
 public:
  explicit FileLock(std::string resolved_path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  struct Slot;

 private:
  std::string key_;
  std::shared_ptr<Slot> slot_;
};

}  // namespace functions
