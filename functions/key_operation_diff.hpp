#pragma once
// A compact diff of a change to one file, worked out from the change's own edits rather than by
// comparing the whole files, so that it costs as little on a file of 10,000 lines as on one of
// ten.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "functions/member_write.hpp"

namespace functions {

struct DiffLine {
  char change = '-';     // '-' a line taken away, '+' a line put in
  std::size_t line = 0;  // counted from 1: in the old bytes for '-', in the new bytes for '+'
  std::string text;      // without its line end
  bool operator==(const DiffLine&) const = default;
};

// The lines `edits` (of `before`, in order, none overlapping) take away and put in: the whole
// lines each edit touches, edits whose lines meet taken together, the lines that read the same
// before and after at either end of such a group left out; in each group the lines taken away
// first.
std::vector<DiffLine> DiffOfEdits(std::string_view before, const std::vector<ByteEdit>& edits);

}  // namespace functions
