#pragma once
// The scan of a string literal's plain run, for the quick reading of language files: where the
// run stops (a quote, a backslash, a line break, and in JSON a control character) and whether
// every byte before that stop is ASCII or part of a well-formed UTF-8 sequence that ends before
// it, as the reader takes a string's characters. Texts are most of a language file's bytes, so
// the scan goes 32 bytes at a time where the processor can (most texts end within them), and
// looks closer at the bytes beyond ASCII only in the 32 where one stands.
#include <cstddef>
#include <string_view>

namespace functions {

enum class ControlBytes {
  kInText,   // a module's strings take control characters
  kStopRun,  // JSON's take none: the run stops there
};

// The stops of a plain run, and how the scan answers when it meets none.
inline constexpr std::size_t kNoPlainRunEnd = std::string_view::npos;

// The first byte from `at` on at which the run stops, or kNoPlainRunEnd when the text ends
// before any, or when a byte before the stop is no part of a well-formed UTF-8 sequence (one
// cut short by the stop is not).
std::size_t PlainRunEnd(std::string_view text, std::size_t at, ControlBytes control);

// The same, one byte after another: what PlainRunEnd answers where 32 bytes at a time are not
// to be had, and what its tests hold it to.
std::size_t PlainRunEndByteByByte(std::string_view text, std::size_t at, ControlBytes control);

}  // namespace functions
