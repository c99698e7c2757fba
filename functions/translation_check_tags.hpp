#pragma once
// Tags in a text: HTML and XML-like ones (<b>, </b>, <a href="…">, <br/>) and the numbered
// ones a React component fills in (<0>…</0>, <1/>). A translation must keep the tags of its
// source, in any order (a language may need to move a link), opened and closed in proper
// nesting, and add none, or the page shows a raw "<0>" or loses its link.
// A tag starts with its name right after "<" or "</"; a number counts as a name only when ">"
// or "/>" follows it. So "a < b", "x > y", "<3", "<=" and "<user@example.com>" are text.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace functions {

enum class TagKind : std::uint8_t {
  kOpen,         // <b>, <a href="…">, <0>
  kClose,        // </b>
  kSelfClosing,  // <1/>, <icon />
  kVoid,         // an HTML element that never closes, written either way: <br>, <br/>, <img src="…">
};

struct Tag {
  TagKind kind = TagKind::kOpen;
  std::string_view name;
  std::string_view written;  // as the text writes it, from "<" to ">"
};

// Calls `visit(const Tag&)` for each tag of `text`, in order.
void ScanTags(std::string_view text, void* visit_context, void (*visit)(void* context, const Tag& tag));
template <typename Visit>
void ForEachTag(std::string_view text, Visit&& visit) {
  using Callable = std::remove_reference_t<Visit>;
  ScanTags(text, const_cast<void*>(static_cast<const void*>(&visit)),
           [](void* context, const Tag& tag) { (*static_cast<Callable*>(context))(tag); });
}

// A source text's tags, kept to hold translations against.
class SourceTags {
 public:
  SourceTags() = default;
  explicit SourceTags(std::string_view source);

  bool empty() const { return keys_.empty(); }

  // Whether `translation` has the same tags, nested properly where the source's are: without
  // allocating, and true for most translations. False means that Differences may find some.
  bool Match(std::string_view translation) const;
  // What differs, as a reason naming `source_code` ("lacks <0>…</0>, which en_US has"; "leaves
  // <b> open"), or "" when nothing does. How the tags nest is told only when they are the same.
  std::string Differences(std::string_view translation, std::string_view source_code) const;

 private:
  struct Key {
    TagKind kind;
    std::string name;
    std::string written;  // the first one's
    int count = 0;
  };
  int Find(TagKind kind, std::string_view name) const;

  std::vector<Key> keys_;
  // Whether the source's own tags nest properly; where they do not, a translation that follows
  // it is not told off for it.
  bool nested_ = true;
};

}  // namespace functions
