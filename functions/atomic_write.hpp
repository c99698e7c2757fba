#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// Where a write to `path` really lands: symbolic links followed to the file they lead to
// (which need not exist yet), and the folder part made canonical. Two paths of one file give
// the same text, so it serves as the key of the file's lock. Errors name `path`.
types::Result<std::string> ResolveTarget(const std::string& path);

// Replaces the file at `resolved` (from ResolveTarget) with `bytes` so that readers see the
// old bytes or the new, never a mix: a temporary file beside it is written, flushed to disk,
// given the old file's owner and permission bits, and renamed over it. A file that did not
// exist is created with `new_mode` less the process's creation mask. On failure the old file
// is untouched and the temporary file is gone. The caller holds the file's lock; errors name
// `shown_path`.
types::Result<> ReplaceFile(const std::string& shown_path, const std::string& resolved,
                            std::string_view bytes, mode_t new_mode);

// ResolveTarget, the file's lock, then ReplaceFile.
types::Result<> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    mode_t new_mode);

}  // namespace functions
