#include "functions/json5.hpp"

#include <utility>

#include "functions/json5_members.hpp"
#include "functions/json5_reader.hpp"
#include "functions/json5_utf8.hpp"

namespace functions::json5 {
namespace {

// Builds the whole value, each container's members settling as it closes.
class TreeSink final : public Sink {
 public:
  explicit TreeSink(std::string_view text) : text_(text) {}

  Value TakeRoot() { return std::move(root_); }

  void Open(bool is_object, std::size_t begin) override {
    Frame& frame = open_.emplace_back();
    frame.is_object = is_object;
    frame.begin = begin;
    // A language file holds a member a line: room for that many spares most of the growing.
    if (is_object && open_.size() == 1) frame.members.reserve(LinesIn(text_));
  }

  void Close(std::size_t end) override {
    Frame frame = std::move(open_.back());
    open_.pop_back();
    Value value;
    if (frame.is_object) {
      SettleMembers(frame.members, slots_);
      value.data = std::move(frame.members);
    } else {
      value.data = std::move(frame.items);
    }
    Deliver(std::move(value), frame.begin, end);
  }

  void Name(std::string_view key, bool) override { open_.back().key.assign(key); }

  void Text(std::string_view text, bool, std::size_t begin, std::size_t end) override {
    Deliver(Value{std::string(text)}, begin, end);
  }

  void Scalar(Value value, std::size_t begin, std::size_t end) override { Deliver(std::move(value), begin, end); }

 private:
  // A container still open, with what it holds so far.
  struct Frame {
    bool is_object = false;
    std::size_t begin = 0;
    Array items;
    Object members;
    std::string key;  // of the member whose value comes next
  };

  void Deliver(Value value, std::size_t begin, std::size_t end) {
    if (open_.empty()) {
      root_ = std::move(value);
      return;
    }
    Frame& frame = open_.back();
    if (frame.is_object) {
      frame.members.push_back(Member{std::move(frame.key), std::move(value), begin, end});
      frame.key.clear();
    } else {
      frame.items.push_back(std::move(value));
    }
  }

  std::string_view text_;
  std::vector<Frame> open_;
  Value root_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace

std::string Fault::Text() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Lines end at line feeds only, as the library counts them; a column counts characters, each
// byte outside a well-formed sequence as one.
Fault FaultAt(std::string_view text, std::size_t offset, std::string message) {
  Fault fault{std::move(message)};
  offset = std::min(offset, text.size());
  std::size_t line_start = 0;
  for (std::size_t at = 0; at < offset; ++at) {
    if (text[at] == '\n') {
      ++fault.line;
      line_start = at + 1;
    }
  }
  for (std::size_t at = line_start; at < offset; at += DecodeAt(text, at).length) ++fault.column;
  return fault;
}

std::expected<Value, Fault> Parse(std::string_view text) {
  TreeSink sink(text);
  if (auto read = ReadInto(text, sink); !read) return std::unexpected(std::move(read.error()));
  return sink.TakeRoot();
}

}  // namespace functions::json5
