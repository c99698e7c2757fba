#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace types {

// One language file as the host returns it. Both fields are bytes as read.
struct Lang {
  std::string FileName;
  std::string FileContent;
};

// The page's form: an array of {"FileName","FileContent"} objects in that order, null when
// empty; bytes that are not valid UTF-8 become U+FFFD, one per byte.
nlohmann::ordered_json ToJson(const std::vector<Lang>& langs);

}  // namespace types
