/*
 * Walks the edits once and gathers those whose lines meet into groups. For each group it builds
 * the new text of the whole lines touched, splits old and new text into lines, trims equal lines
 * at both ends and emits the rest. `counted`, `line` and `shift` carry the line numbers from group
 * to group, which needs the edits in ascending order.
 */
#include "functions/key_operation_diff.hpp"

#include <algorithm>

namespace functions {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t LineStartOf(std::string_view bytes, std::size_t at) {
  // The search starts before `at`, so a line feed at `at` itself still belongs to the line it
  // ends. At 0 nothing lies before, and at - 1 would wrap round to a search of the whole text.
  const std::size_t newline = at == 0 ? kNone : bytes.rfind('\n', at - 1);
  return newline == kNone ? 0 : newline + 1;
}

std::size_t NextLineStart(std::string_view bytes, std::size_t at) {
  const std::size_t newline = bytes.find('\n', at);
  return newline == kNone ? bytes.size() : newline + 1;
}

// Whole lines, each without its line end.
std::vector<std::string_view> LinesOf(std::string_view chunk) {
  std::vector<std::string_view> lines;
  while (!chunk.empty()) {
    const std::size_t newline = chunk.find('\n');
    std::string_view line = chunk.substr(0, newline);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (newline == kNone) break;
    chunk.remove_prefix(newline + 1);
  }
  return lines;
}

}  // namespace

std::vector<DiffLine> DiffOfEdits(std::string_view before, const std::vector<ByteEdit>& edits) {
  std::vector<DiffLine> diff;
  std::size_t counted = 0;    // the old bytes whose line feeds are counted
  std::size_t line = 1;       // the old line that starts at `counted`
  std::ptrdiff_t shift = 0;   // new line numbers minus old ones, after the groups so far
  for (std::size_t i = 0; i < edits.size();) {
    const std::size_t begin = LineStartOf(before, edits[i].from);
    std::string after;
    std::size_t copied = begin;
    std::size_t end = begin;
    do {
      const ByteEdit& edit = edits[i++];
      after.append(before.substr(copied, edit.from - copied)).append(edit.text);
      copied = edit.to;
      // The group ends where the new bytes and the old ones both end a line.
      const bool whole = after.empty() || after.back() == '\n';
      const bool at_line_start = edit.to == 0 || before[edit.to - 1] == '\n';
      // Deleting a line end leaves `after` without a final line feed although edit.to starts a
      // line; the next old line is then taken in, as it is now joined to this one.
      end = whole && at_line_start ? edit.to : NextLineStart(before, edit.to);
    } while (i < edits.size() && LineStartOf(before, edits[i].from) <= end);
    after.append(before.substr(copied, end - copied));

    line += static_cast<std::size_t>(std::count(before.begin() + static_cast<std::ptrdiff_t>(counted),
                                                before.begin() + static_cast<std::ptrdiff_t>(begin), '\n'));
    counted = begin;
    const auto old_lines = LinesOf(before.substr(begin, end - begin));
    const auto new_lines = LinesOf(after);
    std::size_t same_start = 0;
    while (same_start < old_lines.size() && same_start < new_lines.size() &&
           old_lines[same_start] == new_lines[same_start]) {
      ++same_start;
    }
    // Lines matched at the start are not matched again at the end. With old x and new x, x, the
    // single old line would otherwise count at both ends and the added x would go unseen.
    std::size_t same_end = 0;
    while (same_end + same_start < old_lines.size() && same_end + same_start < new_lines.size() &&
           old_lines[old_lines.size() - 1 - same_end] == new_lines[new_lines.size() - 1 - same_end]) {
      ++same_end;
    }
    for (std::size_t k = same_start; k + same_end < old_lines.size(); ++k) {
      diff.push_back(DiffLine{'-', line + k, std::string(old_lines[k])});
    }
    const std::size_t new_line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + shift);
    for (std::size_t k = same_start; k + same_end < new_lines.size(); ++k) {
      diff.push_back(DiffLine{'+', new_line + k, std::string(new_lines[k])});
    }
    shift += static_cast<std::ptrdiff_t>(new_lines.size()) - static_cast<std::ptrdiff_t>(old_lines.size());
  }
  return diff;
}

}  // namespace functions
