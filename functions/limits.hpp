#pragma once
#include <cstddef>

namespace functions {

// The largest language file that is read at all. Real ones run to a few hundred kilobytes; a
// file far beyond that is a mistake, and reading it whole could take all the memory there is.
inline constexpr std::size_t kMaxLanguageFileBytes = std::size_t{64} << 20;

// The configuration file: its largest size and its deepest nesting of lists and objects (the
// top-level object counts as one). Both far beyond a list of language codes, and small
// enough that reading and converting a value can never exhaust memory or the stack.
inline constexpr std::size_t kMaxConfigurationBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxConfigurationDepth = 64;

}  // namespace functions
