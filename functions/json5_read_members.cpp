// The quick reading of a language file: its top-level members as views, with nothing below
// them built, for loads of many large files.
#include <utility>

#include "functions/json5.hpp"
#include "functions/json5_members.hpp"
#include "functions/json5_reader.hpp"

namespace functions::json5 {
namespace {

class MembersSink final : public Sink {
 public:
  explicit MembersSink(std::string_view text) : text_(text) {}

  Members TakeMembers() { return std::move(members_); }

  void Open(bool is_object, std::size_t begin) override {
    if (depth_ == 0) {
      members_.is_object = is_object;
      members_.value_begin = begin;
      // A language file holds a member a line: room for that many spares most of the growing.
      if (is_object) members_.members.reserve(LinesIn(text_));
    } else if (depth_ == 1) {
      value_begin_ = begin;
    }
    ++depth_;
  }

  void Close(std::size_t end) override {
    --depth_;
    if (depth_ == 1) {
      Add(MemberView{key_, {}, false, value_begin_, end});
    } else if (depth_ == 0 && members_.is_object) {
      std::vector<std::uint32_t> slots;
      SettleMembers(members_.members, slots);
    }
  }

  void Name(std::string_view key, bool in_source) override {
    if (depth_ == 1) key_ = Keep(key, in_source);
  }

  void Text(std::string_view text, bool in_source, std::size_t begin, std::size_t end) override {
    if (depth_ == 0) members_.value_begin = begin;
    if (depth_ != 1 || !members_.is_object) return;
    Add(MemberView{key_, Keep(text, in_source), true, begin, end});
  }

  void Scalar(Value, std::size_t begin, std::size_t end) override {
    if (depth_ == 0) members_.value_begin = begin;
    if (depth_ == 1) Add(MemberView{key_, {}, false, begin, end});
  }

 private:
  // Only the top object's members; an array's items at that depth are none.
  void Add(MemberView member) {
    if (members_.is_object) members_.members.push_back(member);
  }

  std::string_view Keep(std::string_view text, bool in_source) {
    return in_source ? text : std::string_view(members_.unescaped.emplace_back(text));
  }

  std::string_view text_;
  Members members_;
  std::size_t depth_ = 0;
  std::string_view key_;
  std::size_t value_begin_ = 0;
};

}  // namespace

std::expected<Members, Fault> ReadMembers(std::string_view text) {
  MembersSink sink(text);
  if (auto read = ReadInto(text, sink); !read) return std::unexpected(std::move(read.error()));
  return sink.TakeMembers();
}

}  // namespace functions::json5
