#include "types/lang.hpp"

#include "types/utf8.hpp"

namespace types {

nlohmann::ordered_json ToJson(const std::vector<Lang>& langs) {
  if (langs.empty()) return nullptr;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Lang& lang : langs) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["FileName"] = ToValidUtf8(lang.FileName);
    record["FileContent"] = ToValidUtf8(lang.FileContent);
    list.push_back(std::move(record));
  }
  return list;
}

}  // namespace types
