#include "shell/origin.hpp"

#include <algorithm>
#include <cctype>

namespace shell {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool IsOwnUri(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || !EqualsIgnoringCase(uri.substr(0, colon), kScheme)) return false;
  auto rest = uri.substr(colon + 1);
  if (!rest.starts_with("//")) return false;
  rest.remove_prefix(2);
  // The authority ends at the first of these; user info or a port would make it another origin.
  const auto end = rest.find_first_of("/?#");
  const auto authority = rest.substr(0, end);
  return EqualsIgnoringCase(authority, kHost);
}

}  // namespace shell
