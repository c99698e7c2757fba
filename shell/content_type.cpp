/*
 * Picks a file's content type in two steps: three extensions decide by themselves, and all else is
 * judged by its leading bytes. That judgement runs in a fixed order, first markup, then the
 * signature table, then a search for binary bytes, and the first step to recognise the data
 * answers. Each type returned is a string literal, so the view stays valid after the file's bytes
 * are gone.
 */
#include "shell/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace shell {

namespace {

constexpr std::size_t kSniffLength = 512;

std::string Lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 0x7f can give as a plain char.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view ExtensionOf(std::string_view path) {
  // With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  // Cutting at the slash first keeps "a.js/readme" from having an extension.
  const auto name = path.substr(path.rfind('/') + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string_view AsText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsWhitespace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A byte that never occurs in text, so its presence marks the file as binary.
bool IsBinaryByte(unsigned char c) {
  // Tab, line feed, form feed, carriage return and escape (0x1b) count as text, and so do bytes
  // from 0x80 up, which UTF-8 needs.
  return c <= 0x08 || c == 0x0b || (c >= 0x0e && c <= 0x1a) || (c >= 0x1c && c <= 0x1f);
}

struct Signature {
  std::string_view prefix;  // "?" matches any byte
  std::string_view type;
};

bool Matches(std::string_view data, std::string_view pattern) {
  if (data.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != data[i]) return false;
  }
  return true;
}

using namespace std::string_view_literals;

// Fixed leading bytes of the binary formats a page may carry.
constexpr std::array kSignatures{
    Signature{"%PDF-"sv, "application/pdf"sv},
    Signature{"%!PS-Adobe-"sv, "application/postscript"sv},
    Signature{"\xFE\xFF"sv, "text/plain; charset=utf-16be"sv},
    Signature{"\xFF\xFE"sv, "text/plain; charset=utf-16le"sv},
    Signature{"\xEF\xBB\xBF"sv, "text/plain; charset=utf-8"sv},
    Signature{"GIF87a"sv, "image/gif"sv},
    Signature{"GIF89a"sv, "image/gif"sv},
    Signature{"\x89PNG\r\n\x1A\n"sv, "image/png"sv},
    Signature{"\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{"BM"sv, "image/bmp"sv},
    Signature{"\x00\x00\x01\x00"sv, "image/x-icon"sv},
    Signature{"RIFF????WEBPVP"sv, "image/webp"sv},
    Signature{"wOFF"sv, "font/woff"sv},
    Signature{"wOF2"sv, "font/woff2"sv},
    Signature{"\x00\x01\x00\x00"sv, "font/ttf"sv},
    Signature{"OTTO"sv, "font/otf"sv},
    Signature{"ttcf"sv, "font/collection"sv},
    Signature{"OggS\x00"sv, "application/ogg"sv},
    Signature{"\x1A\x45\xDF\xA3"sv, "video/webm"sv},
    Signature{"\x1F\x8B\x08"sv, "application/x-gzip"sv},
    Signature{"PK\x03\x04"sv, "application/zip"sv},
    Signature{"\x00" "asm"sv, "application/wasm"sv},
};

// Markup is recognised after leading white space, by a tag name ended by a space or ">".
constexpr std::array kHtmlTags{"<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv,
                               "<H1"sv, "<DIV"sv, "<FONT"sv, "<TABLE"sv, "<A"sv, "<STYLE"sv,
                               "<TITLE"sv, "<B"sv, "<BODY"sv, "<BR"sv, "<P"sv, "<!--"sv};

std::string_view SniffMarkup(std::string_view data) {
  std::size_t start = 0;
  while (start < data.size() && IsWhitespace(static_cast<unsigned char>(data[start]))) ++start;
  const auto rest = data.substr(start);
  const auto upper_rest = [&] {
    std::string out(rest);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
  }();
  for (const auto tag : kHtmlTags) {
    // The strict size test guarantees a byte after the tag to look at. "<divider>" starts with
    // "<DIV" but goes on with "I", so it does not pass as HTML.
    if (upper_rest.size() > tag.size() && upper_rest.starts_with(tag)) {
      const char next = upper_rest[tag.size()];
      if (next == ' ' || next == '>') return "text/html; charset=utf-8";
    }
  }
  // Images drawn as SVG must say so, or an <img> refuses them.
  if (upper_rest.starts_with("<SVG")) return "image/svg+xml";
  if (upper_rest.starts_with("<?XML")) {
    // An XML declaration alone does not tell SVG from other XML, so the rest of the window is
    // searched for an svg tag.
    return Lower(rest).find("<svg") != std::string::npos ? "image/svg+xml" : "text/xml; charset=utf-8";
  }
  return {};
}

}  // namespace

std::string_view SniffContentType(std::span<const unsigned char> bytes) {
  const auto data = AsText(bytes.first(std::min(bytes.size(), kSniffLength)));
  if (const auto markup = SniffMarkup(data); !markup.empty()) return markup;
  for (const auto& signature : kSignatures) {
    if (Matches(data, signature.prefix)) return signature.type;
  }
  // Empty data has no binary byte, so an empty file is plain text. UTF-16 text usually holds zero
  // bytes and passes as text only through its byte order mark above.
  if (std::ranges::none_of(data, [](char c) { return IsBinaryByte(static_cast<unsigned char>(c)); })) {
    return "text/plain; charset=utf-8";
  }
  return "application/octet-stream";
}

std::string_view ContentTypeFor(std::string_view path, std::span<const unsigned char> bytes) {
  const auto extension = Lower(ExtensionOf(path));
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".html") return "text/html; charset=utf-8";
  return SniffContentType(bytes);
}

}  // namespace shell
