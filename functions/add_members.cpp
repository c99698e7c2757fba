#include "functions/add_members.hpp"

#include <atomic>
#include <unordered_set>
#include <utility>

#include "functions/checksum.hpp"
#include "functions/key_paths.hpp"
#include "functions/key_rules.hpp"
#include "functions/member_write.hpp"
#include "functions/on_workers.hpp"

namespace functions {
namespace {

using types::Error;

types::Result<> CheckKeys(const std::vector<NewMember>& members) {
  std::unordered_set<std::string> paths;
  for (const NewMember& member : members) {
    if (member.path.empty()) return std::unexpected(Error::Plain("the key is empty"));
    for (const std::string& segment : member.path) {
      if (auto refusal = SegmentRefusal(segment)) return std::unexpected(Error::Plain(*refusal));
    }
    if (!paths.insert(PathText(member.path)).second) {
      return std::unexpected(Error::Plain("the key " + PathText(member.path) + " is given twice"));
    }
  }
  return {};
}

types::Result<std::string> WithMembers(const std::string& path, std::string_view bytes,
                                       const std::vector<NewMember>& members) {
  std::vector<PathValue> values;
  values.reserve(members.size());
  for (const NewMember& member : members) values.push_back(PathValue{member.path, member.value});
  return WithMembersAdded(bytes, SyntaxOfPath(path), values);
}

// Every file's new content, worked out on a few threads: reading each file twice (for the
// change, then to check it) is nearly all of a write's time, and files do not depend on each
// other. The checksums of the old bytes and the new, which a later write compares and records,
// are worked out there too. Fails naming the first file in order that fails.
struct NewContent {
  std::vector<std::string> contents;
  std::vector<BytesSeen> seen;  // of each content
};
SetResult<NewContent> NewContents(const std::vector<MemberTarget>& targets, const LockedSet& set) {
  std::vector<types::Result<std::string>> results(targets.size(), std::string());
  std::vector<BytesSeen> seen(targets.size());
  OnWorkers(targets.size(), [&](std::size_t i) {
    results[i] = WithMembers(targets[i].path, set.bytes(i), targets[i].members);
    set.seen(i);
    if (results[i]) seen[i] = SeenOf(*results[i]);
  });
  NewContent made;
  made.contents.reserve(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!results[i]) return std::unexpected(SetFailure{i, std::move(results[i].error())});
    made.contents.push_back(std::move(*results[i]));
  }
  made.seen = std::move(seen);
  return made;
}

// Whether every file of `set` still holds the bytes `before` saw, compared on a few threads.
bool StillHolds(const LockedSet& set, const std::vector<BytesSeen>& before) {
  if (before.size() != set.size()) return false;
  std::atomic<bool> same{true};
  OnWorkers(set.size(), [&](std::size_t i) {
    if (same.load(std::memory_order_relaxed) && set.seen(i) != before[i]) same.store(false, std::memory_order_relaxed);
  });
  return same.load();
}

// The targets as one number, to tell whether a check's work was for them.
std::uint64_t DigestOf(const std::vector<MemberTarget>& targets) {
  std::string text;
  for (const MemberTarget& target : targets) {
    text.append(target.path).push_back('\0');
    for (const NewMember& member : target.members) {
      for (const std::string& segment : member.path) text.append(segment).push_back('\1');
      text.append(member.value).push_back('\2');
    }
    text.push_back('\3');
  }
  return Checksum(text);
}

// The files of `paths` locked and read, those that `work` kept the bytes of compared with them.
SetResult<LockedSet> OpenFor(const std::vector<std::string>& paths, CheckedWrite::Work* work) {
  if (work == nullptr || work->read.size() != paths.size() || work->before.size() != paths.size()) {
    return LockedSet::Open(paths);
  }
  return LockedSet::Open(paths, std::move(work->read), work->before);
}

// Locked files with their new contents, checked and ready to be put in place.
struct Prepared {
  LockedSet set;
  NewContent made;
};

SetResult<Prepared> Prepare(const std::vector<MemberTarget>& targets, CheckedWrite* checked = nullptr,
                            std::uint64_t digest = 0) {
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (auto keys = CheckKeys(targets[i].members); !keys) return std::unexpected(SetFailure{i, keys.error()});
  }
  std::vector<std::string> paths;
  paths.reserve(targets.size());
  for (const MemberTarget& target : targets) paths.push_back(target.path);
  // The contents a check worked out, where it was for these targets and every file still holds
  // the bytes it read.
  auto work = checked != nullptr ? checked->Take(digest) : std::nullopt;
  auto set = OpenFor(paths, work ? &*work : nullptr);
  if (!set) return std::unexpected(std::move(set.error()));
  if (work && StillHolds(*set, work->before)) {
    return Prepared{std::move(*set), NewContent{std::move(work->contents), std::move(work->contents_seen)}};
  }
  auto made = NewContents(targets, *set);
  if (!made) return std::unexpected(std::move(made.error()));
  return Prepared{std::move(*set), std::move(*made)};
}

// What a check keeps of prepared work for the write after the question; the locks go.
CheckedWrite::Work WorkOf(std::uint64_t targets, Prepared& prepared) {
  CheckedWrite::Work work{targets, {}, std::move(prepared.made.contents)};
  work.contents_seen = std::move(prepared.made.seen);
  work.before.reserve(prepared.set.size());
  for (std::size_t i = 0; i < prepared.set.size(); ++i) work.before.push_back(prepared.set.seen(i));
  work.read = std::move(prepared.set).Release();
  return work;
}

}  // namespace

void CheckedWrite::Keep(Work work) {
  std::lock_guard lock(mutex_);
  work_ = std::move(work);
}

std::optional<CheckedWrite::Work> CheckedWrite::Take(std::uint64_t targets) {
  std::lock_guard lock(mutex_);
  if (!work_ || work_->targets != targets) return std::nullopt;
  return std::exchange(work_, std::nullopt);
}

void CheckedWrite::Clear() {
  std::lock_guard lock(mutex_);
  work_.reset();
}

std::optional<CheckedOutcome> WriteChecked(CheckedWrite& checked, std::uint64_t request) {
  auto work = checked.Take(request);
  if (!work || work->paths.size() != work->contents.size()) return std::nullopt;
  auto set = OpenFor(work->paths, &*work);
  if (!set || !StillHolds(*set, work->before)) return std::nullopt;
  return CheckedOutcome{std::move(*set).Replace(std::move(work->contents), std::move(work->contents_seen)),
                        std::move(work->labels)};
}

SetResult<FileChanges> AddMembers(const std::vector<MemberTarget>& targets, CheckedWrite* checked) {
  auto prepared = Prepare(targets, checked, checked != nullptr ? DigestOf(targets) : 0);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  return std::move(prepared->set).Replace(std::move(prepared->made.contents), std::move(prepared->made.seen));
}

SetResult<> CheckMembers(const std::vector<MemberTarget>& targets, CheckedWrite* checked) {
  auto prepared = Prepare(targets);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  if (checked != nullptr) checked->Keep(WorkOf(DigestOf(targets), *prepared));
  return {};
}

SetResult<> CheckMembers(const std::vector<MemberTarget>& targets, CheckedWrite& checked, std::uint64_t request,
                         std::vector<std::string> labels) {
  auto prepared = Prepare(targets);
  if (!prepared) return std::unexpected(std::move(prepared.error()));
  CheckedWrite::Work work = WorkOf(request, *prepared);
  work.labels = std::move(labels);
  for (const MemberTarget& target : targets) work.paths.push_back(target.path);
  checked.Keep(std::move(work));
  return {};
}

}  // namespace functions
