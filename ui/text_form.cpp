#include "ui/text_form.hpp"

#include <charconv>
#include <cstdlib>

namespace ui {

std::string NumberText(double number) {
  char buffer[64];
  // Shortest digits that read back as the same double; the exponent decides the notation.
  const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  std::string text(buffer, scientific.ptr);
  const int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (exponent < -4 || exponent > 5) return text;
  const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

std::string TextForm(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_float:
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return NumberText(value.get<double>());
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::array: {
      std::string text = "[";
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i > 0) text.push_back(' ');
        text.append(TextForm(value[i]));
      }
      return text + "]";
    }
    case nlohmann::json::value_t::object: {
      // The object's own order is ascending by key, byte by byte.
      std::string text = "map[";
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) text.push_back(' ');
        first = false;
        text.append(key).append(":").append(TextForm(member));
      }
      return text + "]";
    }
    case nlohmann::json::value_t::null:
    default:
      return "<nil>";
  }
}

}  // namespace ui
