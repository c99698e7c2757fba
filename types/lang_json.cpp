#include "types/lang.hpp"

#include <string_view>

#include "types/json_string.hpp"

namespace types {

std::string ToJsonText(const std::vector<Lang>& langs) {
  if (langs.empty()) return "null";
  constexpr std::string_view kName = "{\"FileName\":";
  constexpr std::string_view kContent = ",\"FileContent\":";
  std::size_t size = 2;
  for (const Lang& lang : langs) {
    size += kName.size() + kContent.size() + 6 + lang.FileName.size() + lang.FileContent.size();
  }
  std::string out;
  // Line ends are the common escape; a little room keeps them from forcing a regrowth.
  out.reserve(size + size / 32);
  out.push_back('[');
  for (const Lang& lang : langs) {
    if (&lang != &langs.front()) out.push_back(',');
    out.append(kName);
    AppendJsonString(out, lang.FileName);
    out.append(kContent);
    AppendJsonString(out, lang.FileContent);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace types
