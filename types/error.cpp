#include "types/error.hpp"

#include <cctype>
#include <cstring>

namespace types {

Error Error::System(std::string_view op, std::string_view path, int errnum) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* description = strerror_r(errnum, buffer, sizeof buffer);
  std::string text;
  text.reserve(op.size() + path.size() + 40);
  text.append(op).append(" ").append(path).append(": ");
  for (const char* c = description; *c != '\0'; ++c) {
    text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
  }
  return Error{std::move(text), errnum};
}

}  // namespace types
