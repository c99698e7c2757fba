#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "functions/json5.hpp"

namespace functions {

// A language file's object as page script gets it: the file's bytes less their first
// "export default", read by the JSON5 reader. Whether a key is held, and where a member's
// value stands in the file, are answered from it.
class FileObject {
 public:
  explicit FileObject(std::string_view bytes);
  // Its member views point into its own copy of the text.
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  bool is_object() const { return fault_.empty(); }
  // Why the text is not one object, as "line 3, column 2: invalid character ';'"; empty when it is.
  const std::string& fault() const { return fault_; }

  // Whether `key` is a member of the object. A file that does not read as one object counts as
  // holding every key that occurs anywhere in its text: the key table shows such a key as
  // present, and a member of that name may well take effect when the module runs.
  bool Holds(std::string_view key) const;

  // The member that takes effect for `key` (its last occurrence), or null.
  const json5::MemberView* Find(std::string_view key) const;

  // The value of `member` as the table shows it.
  std::string Display(const json5::MemberView& member) const;

  // The source text of `member`'s value, as it stands in the file.
  std::string_view Source(const json5::MemberView& member) const {
    return std::string_view(text_).substr(member.value_begin, member.value_end - member.value_begin);
  }

  // The bytes of the file that hold `member`'s value: [begin, end).
  std::size_t FileBegin(const json5::MemberView& member) const;
  std::size_t FileEnd(const json5::MemberView& member) const;

 private:
  std::string text_;
  std::size_t removed_at_;  // where "export default" was cut out of the bytes, or npos
  json5::Members members_;
  std::unordered_map<std::string_view, std::size_t> index_;
  std::string fault_;
};

}  // namespace functions
