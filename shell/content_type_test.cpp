/*
 * Checks the typing with tables of path, content and expected type. One table shows where the
 * extension decides and where a name only resembles one that does, the other that remaining files
 * go by their content, and a last test pins the edge of the 512-byte window.
 */
#include "shell/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

// The span borrows the text's memory, so the text must outlive it. The size comes from the view,
// so zero bytes inside are kept.
std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

struct Case {
  std::string_view path;
  std::string_view content;
  std::string_view type;
};

TEST(ContentTypeFor, ExtensionDecidesForPageKinds) {
  using namespace std::string_view_literals;
  // The first row puts PNG bytes under a .js name to show that the content does not matter there.
  // The last two have no extension: one has its dot in the folder, the other has none.
  const Case cases[] = {
      {"frontend/dist/assets/index-4f2a.js", "\x89PNG\r\n\x1A\n", "text/javascript; charset=utf-8"},
      {"assets/index.css", "body{}", "text/css; charset=utf-8"},
      {"assets/INDEX.CSS", "body{}", "text/css; charset=utf-8"},
      {"other.html", "plain words", "text/html; charset=utf-8"},
      {"a.js/readme", "just text", "text/plain; charset=utf-8"},  // a folder named like a script
      {"js", "just text", "text/plain; charset=utf-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentTypeFor(c.path, Bytes(c.content)), c.type) << c.path;
}

TEST(ContentTypeFor, OtherFilesAreTypedByTheirFirstBytes) {
  using namespace std::string_view_literals;
  // Contents with zero bytes need the sv suffix: a plain literal converts to a view that ends at
  // the first zero, which would leave the .ttf row with no content at all.
  const Case cases[] = {
      {"assets/inter.woff2", "wOF2\x00\x01\x00\x00"sv, "font/woff2"},
      {"assets/old.woff", "wOFF\x00\x01\x00\x00"sv, "font/woff"},
      {"assets/font.ttf", "\x00\x01\x00\x00\x00\x10"sv, "font/ttf"},
      {"logo.png", "\x89PNG\r\n\x1A\n\x00\x00"sv, "image/png"},
      {"photo.jpg", "\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
      {"anim.gif", "GIF89a\x01\x00"sv, "image/gif"},
      {"pic.webp", "RIFF\x24\x00\x00\x00WEBPVP8 "sv, "image/webp"},
      {"favicon.ico", "\x00\x00\x01\x00\x01\x00"sv, "image/x-icon"},
      {"icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "image/svg+xml"},
      {"icon2.svg", "<?xml version=\"1.0\"?>\n<svg></svg>", "image/svg+xml"},
      {"feed.xml", "<?xml version=\"1.0\"?><rss/>", "text/xml; charset=utf-8"},
      {"page.htm", "  \n<!DOCTYPE html><html>", "text/html; charset=utf-8"},
      {"frag.tpl", "<div class=x>", "text/html; charset=utf-8"},
      {"not-markup.txt", "<divider>", "text/plain; charset=utf-8"},
      {"robots.txt", "User-agent: *\n", "text/plain; charset=utf-8"},
      {"data.json", "{\"a\": 1}", "text/plain; charset=utf-8"},
      {"empty", "", "text/plain; charset=utf-8"},
      {"doc.pdf", "%PDF-1.7", "application/pdf"},
      {"archive.zip", "PK\x03\x04\x14\x00"sv, "application/zip"},
      {"module.wasm", "\x00" "asm\x01\x00\x00\x00"sv, "application/wasm"},
      {"blob.bin", "\x01\x02\x03\x04"sv, "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentTypeFor(c.path, Bytes(c.content)), c.type) << c.path;
}

TEST(SniffContentType, LooksAtTheFirst512BytesOnly) {
  std::string text(512, 'a');
  text += '\x01';  // a binary byte past the window does not count
  EXPECT_EQ(SniffContentType(Bytes(text)), "text/plain; charset=utf-8");
  // Index 511 is the last byte in the window, so the value that was ignored at index 512 now
  // counts.
  text[511] = '\x01';
  EXPECT_EQ(SniffContentType(Bytes(text)), "application/octet-stream");
}

}  // namespace
}  // namespace shell
