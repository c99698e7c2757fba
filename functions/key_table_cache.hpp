#pragma once
// What the last load of a folder found in each language file, so that loading the same folder
// again (after a write, or when a watch saw a change) reads only the files that changed.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "functions/checksum.hpp"
#include "functions/file_identity.hpp"
#include "types/key_table.hpp"

namespace functions {

// The stamp of the file `path` names (links followed), taken at `now_ns`; nothing when there is
// none, or when the file changed so shortly before `now_ns` that a second change within the
// same tick of the file system's clock could leave the same stamp: such a file is always read.
std::optional<FileStamp> SettledStampOf(const std::string& path, long long now_ns);

// The system's clock in nanoseconds, as file times are kept.
long long WallClockNs();

class KeyTableCache {
 public:
  // `clock` tells the time a load starts at, against which files count as settled.
  explicit KeyTableCache(long long (*clock)() = WallClockNs) : clock_(clock) {}

  long long Now() const { return clock_(); }

  // Everything a column's result depends on besides its own file: the folder, the source's name
  // and bytes (size and checksum) and the team's marks. Columns kept under another context are
  // never given out.
  struct Context {
    std::string folder;
    std::string source;
    BytesSeen source_bytes;
    std::string marks;
    bool operator==(const Context&) const = default;
  };

  // The column `name` as kept for `context` when its file still has `stamp`.
  std::optional<types::FileColumn> Find(const Context& context, const std::string& name, const FileStamp& stamp) const;

  // Keeps these columns, each with the stamp its file had before it was read, in place of all
  // kept before: only the last folder loaded is kept.
  void Replace(Context context, std::map<std::string, std::pair<FileStamp, types::FileColumn>> columns);

 private:
  long long (*clock_)();
  mutable std::mutex mutex_;
  Context context_;
  std::map<std::string, std::pair<FileStamp, types::FileColumn>> columns_;
};

}  // namespace functions
