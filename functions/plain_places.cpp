#include "functions/plain_places.hpp"

#include <string>
#include <unordered_map>
#include <utility>

#include "functions/language_file_leaves.hpp"

namespace functions {
namespace {

// The paths as a tree of their segments, each node told how often, and as what, the file
// holds it.
class PathTree {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kRoot = 0;

  explicit PathTree(const std::vector<const KeyPath*>& paths) : nodes_(1) {
    for (const KeyPath* path : paths) {
      std::size_t node = kRoot;
      for (const std::string& segment : *path) {
        std::size_t child = Child(node, segment);
        if (child == kNone) {
          child = nodes_.size();
          nodes_.emplace_back();
          Add(node, segment, child);
        }
        node = child;
      }
    }
  }

  // The child of `node` named `key`, or kNone; kNone below kNone.
  std::size_t Child(std::size_t node, std::string_view key) const {
    if (node == kNone) return kNone;
    const Node& at = nodes_[node];
    // A node has mostly one child or a few: a key compared beats a key hashed.
    for (const auto& [name, child] : at.few) {
      if (name == key) return child;
    }
    if (at.many.empty()) return kNone;
    const auto found = at.many.find(key);
    return found == at.many.end() ? kNone : found->second;
  }

  // The file holds the node's path as a section whose literal is `literal`, or (-1) a text.
  void Met(std::size_t node, int literal) {
    if (node == kNone) return;
    ++nodes_[node].held;
    nodes_[node].literal = literal;
  }

  std::size_t held(std::size_t node) const { return nodes_[node].held; }
  int literal(std::size_t node) const { return nodes_[node].literal; }

 private:
  static constexpr std::size_t kFew = 8;
  struct Node {
    std::vector<std::pair<std::string_view, std::size_t>> few;
    std::unordered_map<std::string_view, std::size_t> many;
    std::size_t held = 0;
    int literal = -1;
  };

  void Add(std::size_t node, std::string_view key, std::size_t child) {
    Node& at = nodes_[node];
    if (at.few.size() < kFew) {
      at.few.emplace_back(key, child);
    } else {
      at.many.emplace(key, child);
    }
  }

  std::vector<Node> nodes_;
};

// Digests every value and tells the tree of each key on the paths' way, as the reading meets it.
class PlacesSink final : public LeafSink {
 public:
  explicit PlacesSink(PathTree& tree) : tree_(tree) { open_.push_back(PathTree::kRoot); }

  Next Object(std::string_view key) override {
    digest_.Object(key);
    // The exported object is literal 0; the others follow in the order of their braces.
    const int literal = static_cast<int>(++objects_);
    const std::size_t node = tree_.Child(open_.back(), key);
    tree_.Met(node, literal);
    open_.push_back(node);
    return Next::kDescend;
  }
  void Leave() override {
    digest_.Leave();
    open_.pop_back();
  }
  Next Text(std::string_view key, std::string_view text) override {
    digest_.Text(key, text);
    tree_.Met(tree_.Child(open_.back(), key), -1);
    return Next::kDescend;
  }

  const ValuesDigest& digest() const { return digest_.digest(); }
  std::size_t objects() const { return objects_ + 1; }

 private:
  PathTree& tree_;
  ValuesDigestSink digest_;
  std::vector<std::size_t> open_;  // the tree's node of each object being read; kNone off the paths
  std::size_t objects_ = 0;
};

}  // namespace

std::optional<PlainPlaces> PlainPlacesOf(std::string_view bytes, FileSyntax syntax,
                                         const std::vector<const KeyPath*>& paths) {
  PathTree tree(paths);
  PlacesSink sink(tree);
  if (ReadPlainLeaves(bytes, syntax, sink) != PlainRead::kRead) return std::nullopt;
  PlainPlaces places{sink.digest(), sink.objects(), {}};
  places.anchors.reserve(paths.size());
  for (const KeyPath* path : paths) {
    PathAnchor anchor{0, 0};
    std::size_t node = PathTree::kRoot;
    for (std::size_t i = 0; i < path->size(); ++i) {
      node = tree.Child(node, (*path)[i]);
      if (tree.held(node) == 0) break;
      if (tree.held(node) > 1 || i + 1 == path->size() || tree.literal(node) < 0) return std::nullopt;
      anchor = PathAnchor{tree.literal(node), i + 1};
    }
    places.anchors.push_back(anchor);
  }
  return places;
}

}  // namespace functions
