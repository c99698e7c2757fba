// The page server, on any request path and method.
#include <string>

#include "fuzz/check.hpp"
#include "shell/page_server.hpp"

namespace {

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

constexpr std::string_view kSecret = "outside the root";

// The tree as the build carries it, and one file beside the root that must never be served.
const shell::PageFile kTree[] = {
    {"frontend/dist/assets/index.css", Bytes("body{}")},
    {"frontend/dist/assets/index.js", Bytes("run()")},
    {"frontend/dist/assets/font.woff2", Bytes("wOF2")},
    {"frontend/dist/index.html", Bytes("<head></head>")},
    {"frontend/secret.txt", Bytes(kSecret)},
};

const shell::PageServer& Server() {
  static const auto server = *shell::PageServer::Create(kTree, {"channel()"}, "n0nce");
  return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  const auto answer = Server().Serve("GET", text);
  FUZZ_CHECK(answer.status == 200 || answer.status == 404);
  FUZZ_CHECK(!answer.security_policy.empty());
  if (answer.status == 200) {
    FUZZ_CHECK(!answer.content_type.empty());
    FUZZ_CHECK(answer.body != kSecret);
  } else {
    FUZZ_CHECK(answer.body.empty());
  }
  // Only GET is answered, whatever else the method says.
  if (text != "GET") FUZZ_CHECK(Server().Serve(text, "/").status == 405);
  return 0;
}
