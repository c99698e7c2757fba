#include "shell/origin.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(IsOwnUri, AcceptsOnlyOurSchemeAndHost) {
  const struct {
    std::string_view uri;
    bool own;
  } cases[] = {
      {"keldrane://app/", true},
      {"keldrane://app", true},
      {"keldrane://app/add-translation/x", true},
      {"keldrane://app/?q=1#top", true},
      {"KELDRANE://APP/", true},
      {"keldrane://app.example/", false},
      {"keldrane://app:8080/", false},
      {"keldrane://user@app/", false},
      {"keldrane://other/", false},
      {"keldrane:app/", false},
      {"http://app/", false},
      {"https://keldrane://app/", false},
      {"about:blank", false},
      {"file:///index.html", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOwnUri(c.uri), c.own) << c.uri;
}

}  // namespace
}  // namespace shell
