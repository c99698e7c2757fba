#include "shell/url_path.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

struct CleanCase {
  std::string_view path;
  std::string_view cleaned;
};

TEST(CleanPath, StaysInsideTheTree) {
  const CleanCase cases[] = {
      {"", ""},
      {"assets/index.js", "assets/index.js"},
      {"/assets/index.js", "assets/index.js"},
      {"assets//index.js", "assets/index.js"},
      {"./assets/./index.js", "assets/index.js"},
      {"assets/../index.html", "index.html"},
      {"../index.html", "index.html"},
      {"../../../etc/passwd", "etc/passwd"},
      {"assets/../../..", ""},
      {"a/b/../../c", "c"},
      {"assets/", "assets"},
      {"..", ""},
      {"...", "..."},  // only ".." itself climbs
      {"a/..b/c", "a/..b/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.path), c.cleaned) << c.path;
}

TEST(PercentDecode, DecodesEscapesAndKeepsMalformedOnes) {
  const CleanCase cases[] = {
      {"/plain/path", "/plain/path"},
      {"/with%20space", "/with space"},
      {"/%2e%2E/x", "/../x"},
      {"/%e2%9c%93", "/\xe2\x9c\x93"},
      {"/100%", "/100%"},
      {"/%4", "/%4"},
      {"/%zz", "/%zz"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.path), c.cleaned) << c.path;
}

}  // namespace
}  // namespace shell
