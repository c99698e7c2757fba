#include "shell/page_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shell/security_policy.hpp"

namespace shell {
namespace {

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

const std::vector<std::string> kScripts = {"channel()", "runtime()"};
constexpr std::string_view kIndexHtml = "<!DOCTYPE html><html><head><title>Keldrane</title></head><body></body></html>";
constexpr std::string_view kNonce = "n0nce";
constexpr std::string_view kServedIndex =
    "<!DOCTYPE html><html><head><script nonce=\"n0nce\">channel()</script><script nonce=\"n0nce\">runtime()</script>"
    "<title>Keldrane</title></head><body></body></html>";
constexpr std::string_view kFont = std::string_view("wOF2\0\1\0\0font", 12);

// The tree as the build carries it: everything below the prefix the page was built into.
const PageFile kCarried[] = {
    {"frontend/dist/assets/index-4f2a.css", Bytes("body{color:red}")},
    {"frontend/dist/assets/index-9b1c.js", Bytes("console.log(1)")},
    {"frontend/dist/assets/inter.woff2", Bytes(kFont)},
    {"frontend/dist/assets/notes", Bytes("plain notes")},
    {"frontend/dist/index.html", Bytes(kIndexHtml)},
    {"frontend/dist/nested/index.html", Bytes("<p>nested</p>")},
    {"frontend/secret.txt", Bytes("outside the root")},
};

PageServer Server() {
  auto server = PageServer::Create(kCarried, kScripts, kNonce);
  EXPECT_TRUE(server.has_value()) << server.error();
  return std::move(*server);
}

TEST(FindRoot, PrefersTheTopThenTheShortestIndexPath) {
  const struct {
    std::vector<PageFile> tree;
    std::string root;
  } cases[] = {
      {{{"index.html", {}}, {"a/index.html", {}}}, ""},
      {{{"frontend/dist/nested/index.html", {}}, {"frontend/dist/index.html", {}}}, "frontend/dist"},
      {{{"b/index.html", {}}, {"a/index.html", {}}}, "a"},  // equal lengths: the first by name
      {{{"docs/myindex.html", {}}, {"site/index.html", {}}}, "site"},
  };
  for (const auto& c : cases) {
    const auto root = FindRoot(c.tree);
    ASSERT_TRUE(root.has_value()) << root.error();
    EXPECT_EQ(*root, c.root);
  }
}

TEST(FindRoot, FailsWithoutAnIndexPage) {
  const PageFile tree[] = {{"frontend/dist/assets/app.js", {}}, {"frontend/dist/index.htm", {}}};
  EXPECT_FALSE(FindRoot(tree).has_value());
  EXPECT_FALSE(FindRoot({}).has_value());
  EXPECT_FALSE(PageServer::Create(tree, kScripts, kNonce).has_value());
  // An index page under a path that cannot be served is refused, not read.
  const PageFile rooted[] = {{"/index.html", {}}};
  EXPECT_FALSE(PageServer::Create(rooted, kScripts, kNonce).has_value());
}

TEST(PageServer, FindsTheCarriedRoot) { EXPECT_EQ(Server().root(), "frontend/dist"); }

TEST(PageServer, AnswersRequests) {
  const auto server = Server();
  const struct {
    std::string_view method;
    std::string_view path;
    int status;
    std::string_view type;
    std::string_view body;
  } cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", kServedIndex},
      {"GET", "", 200, "text/html; charset=utf-8", kServedIndex},
      {"GET", "/index.html", 200, "text/html; charset=utf-8", kServedIndex},
      {"GET", "/nested/index.html", 200, "text/html; charset=utf-8", kServedIndex},
      {"GET", "/assets/index-4f2a.css", 200, "text/css; charset=utf-8", "body{color:red}"},
      {"GET", "/assets/index-9b1c.js", 200, "text/javascript; charset=utf-8", "console.log(1)"},
      {"GET", "/assets/inter.woff2", 200, "font/woff2", kFont},
      {"GET", "/assets/notes", 200, "text/plain; charset=utf-8", "plain notes"},
      {"GET", "/./assets/../assets/index-9b1c.js", 200, "text/javascript; charset=utf-8", "console.log(1)"},
      {"GET", "/assets/%69ndex-9b1c.js", 200, "text/javascript; charset=utf-8", "console.log(1)"},
      // Climbing above the root ends at the root, never beside it.
      {"GET", "/../secret.txt", 404, "", ""},
      {"GET", "/%2e%2e/secret.txt", 404, "", ""},
      {"GET", "/../dist/assets/notes", 404, "", ""},
      {"GET", "/assets/missing.js", 404, "", ""},
      {"GET", "/assets", 404, "", ""},
      {"GET", "/assets/", 404, "", ""},
      {"GET", "/add-translation/greeting", 404, "", ""},
      {"POST", "/", 405, "", ""},
      {"HEAD", "/assets/notes", 405, "", ""},
      {"get", "/", 405, "", ""},
  };
  for (const auto& c : cases) {
    const auto response = server.Serve(c.method, c.path);
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(response.content_type, c.type) << c.method << " " << c.path;
    EXPECT_EQ(response.body, c.body) << c.method << " " << c.path;
    EXPECT_EQ(response.security_policy, ContentSecurityPolicy(kNonce)) << c.method << " " << c.path;
  }
}

TEST(ContentSecurityPolicy, OwnOriginOnlyAndOnlyOurInlineScript) {
  const std::string policy = ContentSecurityPolicy("n0nce");
  // Each directive once, as "name value...".
  std::map<std::string, std::string> directives;
  for (std::size_t at = 0; at < policy.size();) {
    const auto end = std::min(policy.find("; ", at), policy.size());
    const std::string directive = policy.substr(at, end - at);
    const auto space = directive.find(' ');
    EXPECT_TRUE(directives.emplace(directive.substr(0, space), directive.substr(space + 1)).second) << directive;
    at = end + 2;
  }
  EXPECT_EQ(directives["default-src"], "'none'");
  EXPECT_EQ(directives["script-src"], "'self' 'nonce-n0nce'");
  EXPECT_EQ(directives["style-src"], "'self'");
  EXPECT_EQ(directives["img-src"], "'self' data:");
  EXPECT_EQ(directives["font-src"], "'self'");
  EXPECT_EQ(directives["connect-src"], "'self'");
  for (const char* none : {"object-src", "frame-src", "child-src", "frame-ancestors", "form-action", "base-uri"}) {
    EXPECT_EQ(directives[none], "'none'") << none;
  }
  for (const auto& [name, value] : directives) {
    for (const char* loose : {"unsafe", "*", "http", "blob:"}) EXPECT_EQ(value.find(loose), std::string::npos) << name;
  }
}

TEST(PageServer, ServesATopLevelTree) {
  const PageFile tree[] = {{"index.html", Bytes("<head></head>")}, {"app.js", Bytes("1")}};
  const auto server = PageServer::Create(tree, kScripts, kNonce);
  ASSERT_TRUE(server.has_value());
  EXPECT_EQ(server->Serve("GET", "/").body,
            "<head><script nonce=\"n0nce\">channel()</script><script nonce=\"n0nce\">runtime()</script></head>");
  EXPECT_EQ(server->Serve("GET", "/app.js").body, "1");
}

}  // namespace
}  // namespace shell
