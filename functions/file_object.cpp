#include "functions/file_object.hpp"

namespace functions {
namespace {

constexpr std::string_view kExportDefault = "export default";

}  // namespace

FileObject::FileObject(std::string_view bytes) : text_(bytes), removed_at_(text_.find(kExportDefault)) {
  if (removed_at_ != std::string::npos) text_.erase(removed_at_, kExportDefault.size());
  auto members = json5::ReadMembers(text_);
  if (!members) {
    fault_ = members.error().Text();
    return;
  }
  members_ = std::move(*members);
  if (!members_.is_object) {
    fault_ = json5::FaultAt(text_, members_.value_begin, "the value is not an object").Text();
    return;
  }
  index_.reserve(members_.members.size());
  for (std::size_t i = 0; i < members_.members.size(); ++i) index_.emplace(members_.members[i].key, i);
}

bool FileObject::Holds(std::string_view key) const {
  if (!is_object()) return text_.find(key) != std::string::npos;
  return index_.contains(key);
}

const json5::MemberView* FileObject::Find(std::string_view key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : &members_.members[found->second];
}

std::string FileObject::Display(const json5::MemberView& member) const { return json5::DisplayText(member, text_); }

// A value that starts where "export default" was cut starts after it in the file; one that
// ends there ends before it.
std::size_t FileObject::FileBegin(const json5::MemberView& member) const {
  const std::size_t at = member.value_begin;
  return removed_at_ != std::string::npos && at >= removed_at_ ? at + kExportDefault.size() : at;
}

std::size_t FileObject::FileEnd(const json5::MemberView& member) const {
  const std::size_t at = member.value_end;
  return removed_at_ != std::string::npos && at > removed_at_ ? at + kExportDefault.size() : at;
}

}  // namespace functions
