// The configuration reader, on any bytes a user_config.json may hold.
#include <nlohmann/json.hpp>

#include "functions/configuration.hpp"
#include "functions/limits.hpp"
#include "fuzz/check.hpp"
#include "ui/text_form.hpp"

namespace {

// Numbers come out as doubles, at every depth.
bool OnlyDoubles(const nlohmann::json& value) {
  if (value.is_number()) return value.is_number_float();
  if (!value.is_structured()) return true;
  for (const auto& element : value) {
    if (!OnlyDoubles(element)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = fuzz::Text(data, size);
  const auto readable = functions::CheckConfigContent("user_config.json", bytes);
  const auto list = functions::DecodeConfig("user_config.json", bytes, "languages");
  if (!list) {
    FUZZ_CHECK(!list.error().text.empty());
    return 0;
  }
  // What the reader takes, a replacement must take too, or page script could not put back
  // a configuration that works.
  FUZZ_CHECK(readable.has_value());
  for (const auto& language : *list) {
    FUZZ_CHECK(OnlyDoubles(language));
    // How a code names its language file; it recurses through the value.
    static_cast<void>(ui::TextForm(language));
  }
  return 0;
}
