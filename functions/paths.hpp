#pragma once
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// The user's home folder: the value of HOME, and nothing else. Fails when HOME is unset or
// empty.
types::Result<std::string> HomeDir();

// Where Keldrane keeps what it needs between runs: $XDG_STATE_HOME/keldrane, or without an
// absolute XDG_STATE_HOME (unset, empty or relative, which the base directory rules say to
// ignore) HOME's .local/state/keldrane.
types::Result<std::string> StateFolder();

// Each missing folder on the way to `file` (not `file` itself), made private (0700).
types::Result<> MakeParentFolders(const std::string& file);

// `path` cleaned lexically: repeated slashes folded, "." elements dropped, ".." elements
// resolved against the element before them, no trailing slash. The empty path gives ".".
std::string CleanPath(std::string_view path);

// The folder part of `path` as it is written: "." for a bare name, "/" for a name at the root.
std::string DirName(const std::string& path);

// The last element of `path` (all of it when it has no slash).
std::string BaseName(const std::string& path);

// `a` and `b` joined with "/" and cleaned.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace functions
