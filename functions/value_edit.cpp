#include "functions/value_edit.hpp"

#include "functions/key_rules.hpp"
#include "functions/limits.hpp"
#include "functions/read_all.hpp"
#include "functions/translation_line.hpp"
#include "types/utf8.hpp"

namespace functions {
namespace {

using types::Error;

bool IsWellFormed(std::string_view bytes) { return types::ToValidUtf8(bytes) == bytes; }

// The kind of a value that is not a string, told by the first character of its source (which
// the reader accepted: NaN and Infinity are numbers).
std::string_view KindAt(std::string_view text) {
  if (text.empty()) return "not a text";
  switch (text.front()) {
    case '{': return "an object";
    case '[': return "an array";
    case 't':
    case 'f': return "a boolean";
    case 'n': return "null";
    default: return "a number";
  }
}

}  // namespace

EditableValue ValueForEdit(const FileObject& object, std::string_view key) {
  if (!object.is_object()) return {false, "", "the file does not read as one object: " + object.fault()};
  const json5::MemberView* member = object.Find(key);
  if (member == nullptr) return {false, "", "the file holds no member " + std::string(key)};
  std::string shown = object.Display(*member);
  if (!member->is_string) {
    std::string reason = "the value is " + std::string(KindAt(object.Source(*member))) + ", not a text";
    return {false, std::move(shown), std::move(reason)};
  }
  // Bytes that are no UTF-8, or an escaped lone surrogate, reach the box as U+FFFD: saving the
  // box unchanged would change them.
  if (!IsWellFormed(object.Source(*member)) || !IsWellFormed(member->text) || shown != member->text) {
    return {false, std::move(shown), "the text holds characters that this box cannot show exactly"};
  }
  return {true, std::string(member->text), ""};
}

types::Result<EditableValue> ReadValueForEdit(const std::string& path, std::string_view key) {
  if (HoldsNul(path)) return std::unexpected(Error::Plain("the path holds a NUL character"));
  auto bytes = ReadRegularFile(path, kMaxLanguageFileBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  const FileObject object(*bytes);
  return ValueForEdit(object, key);
}

types::Result<std::string> WithValueReplaced(std::string_view bytes, std::string_view key, std::string_view value) {
  const FileObject object(bytes);
  const EditableValue current = ValueForEdit(object, key);
  if (!current.editable) return std::unexpected(Error::Plain(current.reason));
  const json5::MemberView& member = *object.Find(key);
  const std::size_t begin = object.FileBegin(member);
  const std::size_t end = object.FileEnd(member);
  std::string out;
  const std::string literal = "'" + EscapeSingleQuoted(value) + "'";
  out.reserve(bytes.size() - (end - begin) + literal.size());
  out.append(bytes.substr(0, begin)).append(literal).append(bytes.substr(end));
  return out;
}

types::Result<FileChanges> ChangeValue(const std::string& path, std::string_view key, std::string_view value) {
  auto set = LockedSet::Open({path});
  if (!set) return std::unexpected(std::move(set.error().error));
  auto content = WithValueReplaced(set->bytes(0), key, value);
  if (!content) return std::unexpected(std::move(content.error()));
  auto changes = std::move(*set).Replace({std::move(*content)});
  if (!changes) return std::unexpected(std::move(changes.error().error));
  return std::move(*changes);
}

}  // namespace functions
