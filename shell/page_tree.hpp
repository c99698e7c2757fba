#pragma once
#include <span>
#include <string_view>

namespace shell {

// One file of the page tree that the shell serves. `path` keeps the tree's own prefix
// (for example "frontend/dist/assets/index.1234abcd.js"); the page server finds the root.
struct PageFile {
  std::string_view path;
  std::span<const unsigned char> bytes;
};

using PageTree = std::span<const PageFile>;

}  // namespace shell
