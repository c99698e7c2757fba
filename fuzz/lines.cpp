// The line reader of language files: lines end at a line feed, which goes with one carriage
// return before it; nothing else is lost or changed.
#include <string>
#include <vector>

#include "functions/lines.hpp"
#include "fuzz/check.hpp"

namespace {

// The file as its lines give it back, each ended by a line feed: a carriage return before a
// line feed goes with it, and so does one at the very end; a last line gets its line feed.
std::string Expected(std::string_view bytes) {
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    auto end = bytes.find('\n', at);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = bytes.size();
    auto line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out.append(line).push_back('\n');
    at = ended ? end + 1 : end;
  }
  return out;
}

bool HasLineTooLong(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    auto end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    if (end - at > functions::kMaxLineBytes) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = fuzz::Text(data, size);
  std::vector<std::string> lines;
  const bool read = functions::SplitLines(bytes, lines);
  FUZZ_CHECK(read == !HasLineTooLong(bytes));
  if (!read) return 0;
  std::string joined;
  for (const auto& line : lines) {
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    joined.append(line).push_back('\n');
  }
  FUZZ_CHECK(joined == Expected(bytes));
  return 0;
}
