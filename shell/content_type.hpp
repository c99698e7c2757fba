#pragma once
// The content type a served file goes out with.
#include <span>
#include <string_view>

namespace shell {

// By extension for the page's own kinds (.js, .css, .html); anything else by its first 512
// bytes, and "application/octet-stream" when those match nothing known.
std::string_view ContentTypeFor(std::string_view path, std::span<const unsigned char> bytes);

// The content-based half alone.
std::string_view SniffContentType(std::span<const unsigned char> bytes);

}  // namespace shell
