#include "functions/add_members.hpp"

#include <unordered_set>

#include "functions/file_object.hpp"
#include "functions/key_rules.hpp"
#include "functions/member_insert.hpp"
#include "functions/translation_line.hpp"

namespace functions {
namespace {

using types::Error;

types::Result<> CheckKeys(const std::vector<NewMember>& members) {
  std::unordered_set<std::string_view> keys;
  for (const NewMember& member : members) {
    if (auto refusal = KeyRefusal(member.key)) return std::unexpected(Error::Plain(*refusal));
    if (!keys.insert(member.key).second) return std::unexpected(Error::Plain("the key " + member.key + " is given twice"));
  }
  return {};
}

types::Result<std::string> WithMembers(const std::string& path, std::string_view bytes,
                                       const std::vector<NewMember>& members) {
  const FileObject object(bytes);
  std::vector<std::string> lines;
  lines.reserve(members.size());
  for (const NewMember& member : members) {
    if (object.Holds(member.key)) {
      return std::unexpected(Error::Plain(members.size() == 1 ? std::string("the file already holds the key")
                                                              : "the file already holds the key " + member.key));
    }
    lines.push_back(TranslationLine(member.key, member.value));
  }
  return InsertMembers(path, bytes, lines);
}

// Locked files with their new contents, checked and ready to be put in place.
struct Prepared {
  LockedSet set;
  std::vector<std::string> contents;
};

SetResult<Prepared> Prepare(const std::vector<MemberTarget>& targets) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (auto keys = CheckKeys(targets[i].members); !keys) return std::unexpected(SetFailure{i, keys.error()});
  }
  std::vector<std::string> paths;
  paths.reserve(targets.size());
  for (const MemberTarget& target : targets) paths.push_back(target.path);
  auto set = LockedSet::Open(paths);
  if (!set) return std::unexpected(std::move(set.error()));
  std::vector<std::string> contents;
  contents.reserve(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto content = WithMembers(targets[i].path, set->bytes(i), targets[i].members);
    if (!content) return std::unexpected(SetFailure{i, std::move(content.error())});
    contents.push_back(std::move(*content));
  }
  return Prepared{std::move(*set), std::move(contents)};
}

}  // namespace

SetResult<FileChanges> AddMembers(const std::vector<MemberTarget>& targets) {
  auto prepared = Prepare(targets);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  return std::move(prepared->set).Replace(prepared->contents);
}

SetResult<> CheckMembers(const std::vector<MemberTarget>& targets) {
  auto prepared = Prepare(targets);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  return {};
}

}  // namespace functions
