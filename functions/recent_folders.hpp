#pragma once
// The folders that loaded lately, most recent first, kept across starts in one small file.
// Remembering is a convenience: a missing, unreadable or damaged file reads as no folders,
// and nothing that fails here stops a load.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "types/error.hpp"

namespace functions {

inline constexpr std::size_t kRecentFoldersKept = 10;

// $XDG_STATE_HOME/keldrane/recent.json; without an absolute XDG_STATE_HOME (unset, empty or
// relative, which the base directory rules say to ignore), under HOME's .local/state.
types::Result<std::string> RecentFoldersFile();

// The list with `folder` in front, any earlier place of it dropped, at most kRecentFoldersKept long.
std::vector<std::string> WithRecentFolder(std::vector<std::string> folders, const std::string& folder);

// The list without `folder`.
std::vector<std::string> WithoutFolder(std::vector<std::string> folders, const std::string& folder);

// The file's text: {"folders":["/newest","/older"]}. Folders whose bytes are not UTF-8 are
// left out, as JSON could only carry them altered.
std::string RecentFoldersText(const std::vector<std::string>& folders);

// The folders a text holds: those of the form above that are absolute paths, duplicates and
// any beyond kRecentFoldersKept dropped. Anything else reads as an empty list.
std::vector<std::string> ParseRecentFolders(std::string_view text);

// The list in `file`, or an empty one when it cannot be read.
std::vector<std::string> ReadRecentFolders(const std::string& file);

// `folders` written to `file` atomically, its missing folders created (0700) first.
types::Result<> WriteRecentFolders(const std::string& file, const std::vector<std::string>& folders);

}  // namespace functions
