#pragma once
#include <string>
#include <vector>

namespace types {

// One language file as the host returns it. Both fields are bytes as read.
struct Lang {
  std::string FileName;
  std::string FileContent;
};

// The page's form as JSON text: an array of {"FileName","FileContent"} objects in that order,
// null when empty; bytes that are not valid UTF-8 become U+FFFD, one per byte. Written in one
// pass straight from the bytes: a whole folder runs to tens of megabytes, and a JSON tree of
// it would cost several times the writing itself.
std::string ToJsonText(const std::vector<Lang>& langs);

}  // namespace types
