#pragma once
// An operation on keys over every language file of a folder, the source among them: first a
// preview that writes nothing, then the write of exactly what the preview showed, all files or
// none.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/file_set.hpp"
#include "functions/key_operation.hpp"
#include "functions/key_operation_diff.hpp"
#include "types/error.hpp"

namespace functions {

inline constexpr std::string_view kNamespacedKeyOperation =
    "keys are renamed, moved and deleted in folders of one file per language";

struct FilePreview {
  std::string name;
  std::vector<DiffLine> lines;
};

struct KeyOperationPreview {
  std::vector<FilePreview> files;  // the files that change, in order of name
  // What the write takes back: the operation, and every language file's name with the size and
  // checksum of the bytes the preview read, and the names of those that change.
  std::string previewed;
};

// What a preview worked out, kept for the write after it: every language file's edits of the
// bytes the preview read, so that the write, once it has found under its locks that every file
// still holds those bytes, makes the edits rather than reading and checking each file again.
// One preview's at a time, the last; safe to share between threads.
class KeptKeyOperation {
 public:
  struct Work {
    std::string folder;
    std::string operation;  // OperationText
    std::string previewed;  // the preview's token
    std::vector<std::string> names;
    std::vector<std::vector<ByteEdit>> edits;  // one list per name
  };
  void Keep(Work work);
  // The work kept for exactly this preview of this operation in this folder, once.
  std::optional<Work> Take(const std::string& folder, const std::string& operation, std::string_view previewed);

 private:
  std::mutex mutex_;
  std::optional<Work> work_;
};

// What `operation` would change in every language file of `folder`, each file locked while it
// is read. Given `kept`, what it worked out is kept there for the write. Refused, writing nothing, for an operation that can never be done (MovesOf); a new
// path that any file holds ("page.title is taken in de_DE.js, fr_FR.js") or that lies below a
// value that is no section in any file; a file that cannot be locked, does not read or cannot
// take the change (named: "de_DE.js: …"); a key that no file holds; a folder with a subfolder per
// language.
types::Result<KeyOperationPreview> PreviewKeyOperation(const std::string& folder, const KeyOperation& operation,
                                                       KeptKeyOperation* kept = nullptr);

// The paths of the files that `previewed` (a preview's) says change, provided it is the preview
// of this operation in this folder and every language file still holds the bytes it read; else
// why not ("de_DE.js changed on disk since the preview"). Reads the files, works nothing out:
// the question before the write.
types::Result<std::vector<std::string>> PreviewedFiles(const std::string& folder, const KeyOperation& operation,
                                                       std::string_view previewed);

// The operation done: every language file locked and read, refused as PreviewedFiles refuses
// unless they hold what the preview read; the operation run again on those bytes, each file's
// result read back and checked (CheckKeyChange), and all files written or none. Answers what
// changed. Where `kept` holds this preview's work, its edits are made instead of the operation
// run again: the files hold the very bytes they were worked out and checked on.
types::Result<FileChanges> WriteKeyOperation(const std::string& folder, const KeyOperation& operation,
                                             std::string_view previewed, KeptKeyOperation* kept = nullptr);

}  // namespace functions
