#include "functions/member_write.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "functions/file_style.hpp"
#include "functions/key_rules.hpp"
#include "functions/lines.hpp"
#include "functions/plain_literals.hpp"
#include "functions/plain_places.hpp"
#include "functions/values_digest.hpp"

namespace functions {
namespace {

using types::Error;

// New members to write into one object: leaves, and sections still to be made.
struct NewNode {
  std::string key;
  std::optional<std::string> text;  // a leaf's text; nothing for a section
  std::vector<NewNode> children;
  // Each child's place by its key: a paste of thousands of rows finds its siblings at once.
  std::unordered_map<std::string, std::size_t> places = {};
  // A leaf whose value is source text (PathSource) rather than a text to quote.
  std::function<std::string(std::string_view)> source = {};
  std::string comment = {};

  bool leaf() const { return text.has_value() || static_cast<bool>(source); }
};

NewNode* ChildNamed(NewNode& node, const std::string& key) {
  const auto found = node.places.find(key);
  return found == node.places.end() ? nullptr : &node.children[found->second];
}

NewNode& AddChild(NewNode& node, const std::string& key) {
  node.places.emplace(key, node.children.size());
  node.children.push_back(NewNode{key, std::nullopt, {}});
  return node.children.back();
}

std::string SectionText(const KeyPath& path, std::size_t length) {
  return PathText(KeyPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length)));
}

using Anchor = PathAnchor;

types::Result<Anchor> AnchorOf(const LanguageFile& file, const KeyPath& path) {
  if (path.empty()) return std::unexpected(Error::Plain("the key is empty"));
  for (const std::string& segment : path) {
    if (auto refusal = SegmentRefusal(segment)) return std::unexpected(Error::Plain(*refusal));
  }
  Anchor anchor{file.root().literal, 0};
  KeyPath prefix;
  for (std::size_t i = 0; i < path.size(); ++i) {
    prefix.push_back(path[i]);
    const Value* next = file.Find(prefix);
    if (next == nullptr) break;
    if (i + 1 == path.size()) {
      return std::unexpected(Error{"the file already holds the key " + PathText(path), kChangedSinceShown});
    }
    if (next->kind != ValueKind::kObject) {
      return std::unexpected(Error::Plain(SectionText(path, i + 1) + " holds a value, not a section of keys"));
    }
    if (next->literal < 0) {
      return std::unexpected(Error::Plain("the section " + SectionText(path, i + 1) + " is not written as an object here"));
    }
    anchor = Anchor{next->literal, i + 1};
  }
  if (anchor.literal < 0) return std::unexpected(Error::Plain("the exported object is not written as an object here"));
  return anchor;
}

// Every value of the file by path text: what a change must leave alone.
std::unordered_map<std::string, std::string> ValuesOf(const LanguageFile& file) {
  std::unordered_map<std::string, std::string> values;
  file.Visit([&](std::string_view path, const Value& value) {
    values.emplace(path, ShownValue(value.kind, value.text));
    return true;
  });
  return values;
}

// The digest of every value of the file; `replaced_path` gives its value its new text.
ValuesDigest DigestOf(const LanguageFile& file, const std::string* replaced_path = nullptr,
                      std::string_view replaced_text = {}) {
  ValuesDigest digest;
  file.Visit([&](std::string_view path, const Value& value) {
    if (replaced_path != nullptr && path == *replaced_path) {
      digest.Add(path, ValueKind::kText, replaced_text);
    } else {
      digest.Add(path, value.kind, value.text);
    }
    return true;
  });
  return digest;
}

// Reads the new bytes back and checks that they hold exactly what `expected` digests: the
// safety net under every rule of placement and style. When they do not, `expected_values`
// (the same values by path) names the first value that would change.
types::Result<> CheckReadBack(std::string_view after, FileSyntax syntax, const ValuesDigest& expected,
                              const std::function<std::unordered_map<std::string, std::string>()>& expected_values) {
  // A plain file is read back the quick way, with no tree; anything else, and any difference,
  // the full reading decides and names.
  if (const auto quick = QuickValuesDigest(after, syntax); quick && *quick == expected) return {};
  auto file = LanguageFile::Read(after, syntax);
  if (!file) {
    return std::unexpected(Error::Plain("the change would leave the file unreadable (" + file.error().Text() + ")"));
  }
  if (DigestOf(*file) == expected) return {};

  const auto wanted = expected_values();
  const auto values = ValuesOf(*file);
  for (const auto& [path, shown] : values) {
    const auto found = wanted.find(path);
    if (found == wanted.end() || found->second != shown) {
      return std::unexpected(Error::Plain("the change would also change " + path + "; edit this file by hand"));
    }
  }
  for (const auto& [path, shown] : wanted) {
    if (!values.contains(path)) {
      return std::unexpected(Error::Plain("the change would also change " + path + "; edit this file by hand"));
    }
  }
  // Values that differ only where their digests meet by chance: nothing to name, and nothing
  // wrong either.
  return {};
}

class Renderer {
 public:
  Renderer(const FileStyle& style, const ObjectLiteral& object)
      : style_(style), quote_keys_(style.QuotesKeysIn(object)) {}

  std::string Key(const std::string& key) const { return style_.Key(key, quote_keys_); }

  // One member on lines of its own, each starting with `indent`.
  void Lines(std::string& out, const NewNode& node, const std::string& indent, bool comma) const {
    if (!node.comment.empty()) out.append(indent).append(node.comment).append(style_.line_end);
    out += indent;
    out += Key(node.key);
    out += style_.colon;
    if (node.source) {
      out += node.source(indent);
    } else if (node.text) {
      out += style_.Literal(*node.text);
    } else {
      out += '{';
      out += style_.line_end;
      const std::string inner = indent + style_.unit;
      for (std::size_t i = 0; i < node.children.size(); ++i) {
        const bool last = i + 1 == node.children.size();
        // Sections made here take the same style as the one they sit in.
        Lines(out, node.children[i], inner, !last || style_.trailing_commas);
      }
      out += indent;
      out += '}';
    }
    if (comma) out += ',';
    out += style_.line_end;
  }

  // One member within a line: `key: 'text'` or `key: { child: 'text' }`; a source value's
  // later lines start with `indent`.
  void Inline(std::string& out, const NewNode& node, std::string_view indent) const {
    if (node.comment.starts_with("//")) {
      // A comment that runs to the end of its line would swallow the rest of this one.
      out.append("/*").append(std::string_view(node.comment).substr(2)).append(" */ ");
    } else if (!node.comment.empty()) {
      out.append(node.comment).append(" ");
    }
    out += Key(node.key);
    out += style_.colon;
    if (node.source) {
      out += node.source(indent);
      return;
    }
    if (node.text) {
      out += style_.Literal(*node.text);
      return;
    }
    out += "{ ";
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      if (i > 0) out += ", ";
      Inline(out, node.children[i], indent);
    }
    out += " }";
  }

 private:
  const FileStyle& style_;
  bool quote_keys_;
};

struct Insertion {
  std::size_t at = 0;
  std::string text;
};

// `keeps_members`: whether the object still has members of its own after the change; when it
// has none left the last new member is its last and takes no separating comma.
Insertion InsertionInto(std::string_view bytes, const FileStyle& style, const ObjectLiteral& object,
                        const std::vector<NewNode>& nodes, bool keeps_members = true) {
  const Renderer renderer(style, object);
  const bool has_members = keeps_members && !object.entries.empty();
  Insertion insertion;
  const std::size_t line_end = bytes.find('\n', object.open);
  if (OpensItsLine(bytes, object.open) && line_end != std::string_view::npos && line_end < object.close) {
    // New members go on lines of their own right after the line that opens the object, indented
    // like the members already there.
    insertion.at = line_end + 1;
    std::string indent;
    if (has_members && StartsItsLine(bytes, object.entries.front().begin)) {
      indent = std::string(IndentOfLine(bytes, object.entries.front().begin));
    } else {
      indent = std::string(IndentOfLine(bytes, object.open)) + style.unit;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const bool last = i + 1 == nodes.size();
      renderer.Lines(insertion.text, nodes[i], indent, !last || has_members || style.trailing_commas);
    }
    return insertion;
  }
  // The object goes on within its line: the new members go right after its brace.
  insertion.at = object.open + 1;
  insertion.text = " ";
  const std::string indent = std::string(IndentOfLine(bytes, object.open)) + style.unit;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) insertion.text += ", ";
    renderer.Inline(insertion.text, nodes[i], indent);
  }
  insertion.text += has_members ? "," : " ";
  return insertion;
}

// Puts `path` in the tree of new members, grouped by the object literal each goes into (the
// deepest section the file already has on its way), telling `made` of each node it adds, the
// path's own leaf last; refused when the file has no place for it, or the tree already holds
// it or a key above or below it.
types::Result<void> PlaceInTree(std::map<int, NewNode>& groups, const Anchor& anchor, const KeyPath& path,
                                const std::function<void(NewNode& made, std::string_view path_text, bool leaf)>& made) {
  NewNode* node = &groups[anchor.literal];
  std::string path_text = SectionText(path, anchor.depth);
  for (std::size_t i = anchor.depth; i < path.size(); ++i) {
    const std::string& segment = path[i];
    AppendPathSegment(path_text, segment);
    const bool leaf = i + 1 == path.size();
    NewNode* child = ChildNamed(*node, segment);
    if (child != nullptr && (leaf || child->leaf())) {
      return std::unexpected(Error::Plain("the key " + path_text + " is given twice, or inside a key given too"));
    }
    if (child == nullptr) {
      child = &AddChild(*node, segment);
      made(*child, path_text, leaf);
    }
    node = child;
  }
  return {};
}

types::Result<void> PlaceInTree(std::map<int, NewNode>& groups, const LanguageFile& file, const KeyPath& path,
                                const std::function<void(NewNode& made, std::string_view path_text, bool leaf)>& made) {
  auto anchor = AnchorOf(file, path);
  if (!anchor) return std::unexpected(anchor.error());
  return PlaceInTree(groups, *anchor, path, made);
}

// `bytes` with the members of `groups` inserted, each group into its object literal of `file`,
// in the file's style. Refused when a line written would be too long.
types::Result<std::string> WithGroupsInserted(std::string_view bytes, const LanguageFile& file,
                                              const std::map<int, NewNode>& groups) {
  const FileStyle style = StyleOf(bytes, file);
  std::vector<Insertion> insertions;
  for (const auto& [literal, root] : groups) {
    insertions.push_back(InsertionInto(bytes, style, file.objects()[static_cast<std::size_t>(literal)], root.children));
  }
  std::sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
  std::string after;
  std::size_t size = bytes.size();
  for (const Insertion& insertion : insertions) size += insertion.text.size();
  after.reserve(size);
  std::size_t copied = 0;
  std::vector<std::pair<std::size_t, std::size_t>> written;  // where each insertion landed in `after`
  for (const Insertion& insertion : insertions) {
    after.append(bytes.substr(copied, insertion.at - copied));
    written.emplace_back(after.size(), after.size() + insertion.text.size());
    after.append(insertion.text);
    copied = insertion.at;
  }
  after.append(bytes.substr(copied));
  for (const auto& [from, to] : written) {
    if (!LinesFitAround(after, from, to)) return std::unexpected(Error::Plain(std::string(kNewLineTooLong)));
  }
  return after;
}

}  // namespace

std::optional<std::string> QuickMembersAdded(std::string_view bytes, FileSyntax syntax,
                                             const std::vector<PathValue>& members) {
  std::vector<const KeyPath*> paths;
  paths.reserve(members.size());
  for (const PathValue& member : members) {
    if (member.path.empty()) return std::nullopt;
    for (const std::string& segment : member.path) {
      if (SegmentRefusal(segment)) return std::nullopt;
    }
    paths.push_back(&member.path);
  }
  auto places = PlainPlacesOf(bytes, syntax, paths);
  if (!places) return std::nullopt;
  auto objects = PlainObjectLiterals(bytes, syntax);
  if (!objects || objects->size() != places->objects) return std::nullopt;
  const LanguageFile file = LanguageFile::OfLiterals(syntax, std::move(*objects));

  std::map<int, NewNode> groups;
  ValuesDigest expected = places->digest;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const PathValue& member = members[i];
    auto placed = PlaceInTree(groups, places->anchors[i], member.path, [&](NewNode& child, std::string_view path_text, bool leaf) {
      expected.Add(path_text, leaf ? ValueKind::kText : ValueKind::kObject, leaf ? std::string_view(member.text) : std::string_view());
      if (leaf) child.text = member.text;
    });
    if (!placed) return std::nullopt;
  }
  auto after = WithGroupsInserted(bytes, file, groups);
  if (!after) return std::nullopt;
  const auto read_back = QuickValuesDigest(*after, syntax);
  if (!read_back || *read_back != expected) return std::nullopt;
  return std::move(*after);
}

std::string WithEdits(std::string_view bytes, const std::vector<ByteEdit>& edits) {
  std::size_t size = bytes.size();
  for (const ByteEdit& edit : edits) size += edit.text.size() - (edit.to - edit.from);
  std::string after;
  after.reserve(size);
  std::size_t copied = 0;
  for (const ByteEdit& edit : edits) {
    after.append(bytes.substr(copied, edit.from - copied)).append(edit.text);
    copied = edit.to;
  }
  after.append(bytes.substr(copied));
  return after;
}

std::string UnreadableText(const ReadFault& fault) { return "the file does not read: " + fault.Text(); }

types::Result<std::string> WithMembersAdded(std::string_view bytes, FileSyntax syntax,
                                            const std::vector<PathValue>& members) {
  // Most files are plain: reading one whole, to place a key and read it back, costs several
  // times the quick reading and a pass over its braces.
  if (auto quick = QuickMembersAdded(bytes, syntax, members)) return std::move(*quick);
  auto read = LanguageFile::Read(bytes, syntax);
  if (!read) return std::unexpected(Error::Plain(UnreadableText(read.error())));
  return WithMembersAdded(bytes, std::move(*read), members);
}

types::Result<std::string> WithMembersAdded(std::string_view bytes, LanguageFile read,
                                            const std::vector<PathValue>& members) {
  const FileSyntax syntax = read.syntax();
  // Let go before the new bytes are read back, so that their reading takes its memory: on a
  // file of thousands of keys a reading in fresh memory costs several times one in memory
  // just freed.
  std::optional<LanguageFile> file(std::move(read));

  // The new members by the object literal they go into, in the order first named.
  std::map<int, NewNode> groups;
  ValuesDigest expected = DigestOf(*file);
  // Path text and the leaf's text (null for a section made): shown only should the read-back differ.
  std::vector<std::pair<std::string, const std::string*>> added;
  added.reserve(members.size());
  for (const PathValue& member : members) {
    auto placed = PlaceInTree(groups, *file, member.path, [&](NewNode& child, std::string_view path_text, bool leaf) {
      const ValueKind kind = leaf ? ValueKind::kText : ValueKind::kObject;
      expected.Add(path_text, kind, leaf ? std::string_view(member.text) : std::string_view());
      added.emplace_back(path_text, leaf ? &member.text : nullptr);
      if (leaf) child.text = member.text;
    });
    if (!placed) return std::unexpected(placed.error());
  }

  auto inserted = WithGroupsInserted(bytes, *file, groups);
  if (!inserted) return std::unexpected(inserted.error());
  const std::string& after = *inserted;
  file.reset();
  // Only a read-back that differs names what: the old bytes are read again for that alone.
  const auto expected_values = [&] {
    auto values = ValuesOf(*LanguageFile::Read(bytes, syntax));
    for (const auto& [path, text] : added) {
      values.emplace(path, text != nullptr ? ShownValue(ValueKind::kText, *text) : ShownValue(ValueKind::kObject, {}));
    }
    return values;
  };
  if (auto checked = CheckReadBack(after, syntax, expected, expected_values); !checked) {
    return std::unexpected(checked.error());
  }
  return std::move(*inserted);
}

types::Result<std::string> WithValueReplacedAt(std::string_view bytes, FileSyntax syntax, const KeyPath& path,
                                               std::string_view text, std::optional<std::string_view> shown) {
  auto file = LanguageFile::Read(bytes, syntax);
  if (!file) return std::unexpected(Error::Plain(UnreadableText(file.error())));
  return WithValueReplacedAt(bytes, *file, path, text, shown);
}

types::Result<std::string> WithValueReplacedAt(std::string_view bytes, const LanguageFile& read, const KeyPath& path,
                                               std::string_view text, std::optional<std::string_view> shown) {
  const FileSyntax syntax = read.syntax();
  const LanguageFile* file = &read;
  const Value* value = file->Find(path);
  if (value == nullptr) return std::unexpected(Error::Plain("the file holds no " + PathText(path)));
  if (auto refusal = file->EditRefusal(*value)) return std::unexpected(Error::Plain(*refusal));
  if (shown && value->text != *shown) {
    return std::unexpected(Error{PathText(path) + " now reads \"" + value->text + "\"", kChangedSinceShown});
  }
  const FileStyle style = StyleOf(bytes, *file);
  const std::string literal = style.LiteralQuoted(text, value->quote);
  std::string after;
  after.reserve(bytes.size() - (value->end - value->begin) + literal.size());
  after.append(bytes.substr(0, value->begin)).append(literal).append(bytes.substr(value->end));
  if (!LinesFitAround(after, value->begin, value->begin + literal.size())) {
    return std::unexpected(Error::Plain(std::string(kNewLineTooLong)));
  }
  const std::string path_text = PathText(path);
  const auto expected_values = [&] {
    auto values = ValuesOf(*file);
    values[path_text] = ShownValue(ValueKind::kText, text);
    return values;
  };
  if (auto checked = CheckReadBack(after, syntax, DigestOf(*file, &path_text, text), expected_values); !checked) {
    return std::unexpected(checked.error());
  }
  return after;
}

types::Result<std::vector<ByteEdit>> SourceInsertions(std::string_view bytes, const LanguageFile& file,
                                                      const std::vector<PathSource>& members,
                                                      const std::function<bool(int literal)>& emptied) {
  std::map<int, NewNode> groups;
  for (const PathSource& member : members) {
    auto placed = PlaceInTree(groups, file, member.path, [&](NewNode& child, std::string_view, bool leaf) {
      if (leaf) {
        child.source = member.source;
        child.comment = member.comment;
      }
    });
    if (!placed) return std::unexpected(placed.error());
  }
  const FileStyle style = StyleOf(bytes, file);
  std::vector<ByteEdit> edits;
  for (const auto& [literal, root] : groups) {
    const bool keeps = !emptied || !emptied(literal);
    Insertion insertion =
        InsertionInto(bytes, style, file.objects()[static_cast<std::size_t>(literal)], root.children, keeps);
    edits.push_back(ByteEdit{insertion.at, insertion.at, std::move(insertion.text)});
  }
  std::sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) { return a.from < b.from; });
  return edits;
}

types::Result<std::string> PlaceOf(const LanguageFile& file, const KeyPath& path) {
  auto anchor = AnchorOf(file, path);
  if (!anchor) return std::unexpected(anchor.error());
  const auto joined = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
      if (i > from) text += " \u203A ";
      text += PathText({path[i]});
    }
    return text;
  };
  const std::size_t parents = path.size() - 1;
  std::string place = anchor->depth == 0 ? "at the top level" : "inside " + joined(0, anchor->depth);
  if (anchor->depth < parents) place += ", creating " + joined(anchor->depth, parents);
  return place;
}

}  // namespace functions
