#pragma once
#include <string>
#include <string_view>

#include "functions/file_object.hpp"
#include "functions/file_set.hpp"
#include "types/error.hpp"

namespace functions {

// A member's value as the edit box takes it: a text to edit, or what the table shows of it
// with why it cannot be edited there.
struct EditableValue {
  bool editable = false;
  std::string text;    // the string's text when editable, else the value as the table shows it
  std::string reason;  // why it is not editable; empty when it is
};

// The value of `key`'s last member (the one that takes effect) in `object`.
EditableValue ValueForEdit(const FileObject& object, std::string_view key);

// The same for the language file at `path`; fails when the file cannot be read.
types::Result<EditableValue> ReadValueForEdit(const std::string& path, std::string_view key);

// `bytes` with the value of `key`'s last member replaced by `value` in single quotes, escaped
// as new members are; every other byte stays. Fails with ValueForEdit's reason when the value
// is not an editable text.
types::Result<std::string> WithValueReplaced(std::string_view bytes, std::string_view key, std::string_view value);

// Replaces the value in the file at `path`, locked from the read to the replacement. Answers
// the change (none when the file already held exactly that).
types::Result<FileChanges> ChangeValue(const std::string& path, std::string_view key, std::string_view value);

}  // namespace functions
