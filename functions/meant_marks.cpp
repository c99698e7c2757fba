#include "functions/meant_marks.hpp"

#include <cerrno>

#include <nlohmann/json.hpp>

#include "functions/limits.hpp"
#include "functions/read_all.hpp"

namespace functions {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kIdenticalMember = "meantIdentical";

types::Result<Json> ParseMarksFile(std::string_view bytes) {
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return Json::object();
  Json file;
  try {
    file = Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    return std::unexpected(types::Error::Plain(error.what()));
  }
  if (!file.is_object()) return std::unexpected(types::Error::Plain("it holds no object"));
  return file;
}

types::Result<MeantMarks> MarksOf(const Json& file) {
  MeantMarks marks;
  const auto member = file.find(kIdenticalMember);
  if (member == file.end()) return marks;
  if (!member->is_object()) {
    return std::unexpected(types::Error::Plain(std::string(kIdenticalMember) + " is not an object of languages"));
  }
  for (const auto& [code, keys] : member->items()) {
    const auto wrong = [&] {
      return std::unexpected(
          types::Error::Plain(std::string(kIdenticalMember) + "." + code + " is not a list of keys"));
    };
    if (!keys.is_array()) return wrong();
    auto& set = marks.identical[code];
    for (const Json& key : keys) {
      if (!key.is_string()) return wrong();
      set.insert(key.get<std::string>());
    }
  }
  return marks;
}

}  // namespace

bool MeantMarks::Identical(std::string_view code, std::string_view key) const {
  const auto language = identical.find(code);
  return language != identical.end() && language->second.contains(key);
}

types::Result<MeantMarks> ParseMeantMarks(std::string_view bytes) {
  auto file = ParseMarksFile(bytes);
  if (!file) return std::unexpected(file.error());
  return MarksOf(*file);
}

types::Result<MeantMarks> ReadMeantMarks(const std::string& folder) {
  const std::string path = folder + "/" + std::string(kMarksFileName);
  auto bytes = ReadRegularFile(path, kMaxConfigurationBytes);
  if (!bytes) {
    if (bytes.error().code == ENOENT) return MeantMarks{};
    return std::unexpected(bytes.error());
  }
  auto marks = ParseMeantMarks(*bytes);
  if (!marks) return std::unexpected(types::Error::Plain(std::string(kMarksFileName) + ": " + marks.error().text));
  return marks;
}

types::Result<std::string> WithMeantMark(std::string_view bytes, std::string_view code, std::string_view key,
                                         bool meant) {
  auto file = ParseMarksFile(bytes);
  if (!file) return std::unexpected(file.error());
  auto marks = MarksOf(*file);
  if (!marks) return std::unexpected(marks.error());
  auto& keys = marks->identical[std::string(code)];
  if (meant) {
    keys.emplace(key);
  } else {
    if (const auto found = keys.find(key); found != keys.end()) keys.erase(found);
    if (keys.empty()) marks->identical.erase(std::string(code));
  }
  Json identical = Json::object();
  for (const auto& [language, marked] : marks->identical) identical[language] = marked;
  if (identical.empty()) {
    file->erase(std::string(kIdenticalMember));
  } else {
    (*file)[std::string(kIdenticalMember)] = std::move(identical);
  }
  return file->dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace functions
