// The translation-line writer: whatever key and value the page sends, the member it writes
// reads back as exactly that key and that value.
#include <variant>
#include <vector>

#include "functions/json5.hpp"
#include "functions/lines.hpp"
#include "functions/translation_line.hpp"
#include "fuzz/check.hpp"
#include "types/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte says where the key ends and the value begins.
  const auto rest = fuzz::Text(data + 1, size - 1);
  const std::size_t split = std::min<std::size_t>(data[0], rest.size());
  const auto key = rest.substr(0, split);
  const auto value = rest.substr(split);
  // Texts from the page are well-formed UTF-8: the call's decoder accepts nothing else.
  if (types::ToValidUtf8(key) != key || types::ToValidUtf8(value) != value) return 0;

  const std::string line = functions::TranslationLine(key, value);

  // One line of the file, whatever the texts hold.
  const std::string file = "export default {\n" + line + "\n}\n";
  std::vector<std::string> lines;
  if (line.size() <= functions::kMaxLineBytes) {
    FUZZ_CHECK(functions::SplitLines(file, lines));
    FUZZ_CHECK(lines.size() == 3 && lines[1] == line);
  }

  // And, read as the page reads the file, a member of exactly this key and value.
  const auto object = functions::json5::Parse("{" + line + "}");
  FUZZ_CHECK(object.has_value());
  const auto* members = std::get_if<functions::json5::Object>(&object->data);
  FUZZ_CHECK(members != nullptr && members->size() == 1);
  FUZZ_CHECK(members->front().key == key);
  const auto* text = std::get_if<std::string>(&members->front().value.data);
  FUZZ_CHECK(text != nullptr && *text == value);
  return 0;
}
