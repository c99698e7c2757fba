/*
 * Holds one language file as a tree of values and answers questions about it: the value at a key
 * path, each member with its path as text, and why a value cannot be edited. Read refuses
 * conflicted bytes, then has ReadLanguageFile fill a State that the LanguageFile owns. Several
 * members may point to one value through a constant, which matters for editing. AppendPathSegment
 * and ParsePathText are the two directions of the path text. Find and Shared fill caches in the
 * State although they are const, so two threads must not call them on one object at once.
 */
#include "functions/language_file.hpp"

#include "functions/json5_utf8.hpp"
#include "functions/language_file_state.hpp"
#include "functions/merge_conflict.hpp"
#include "types/json_string.hpp"
#include "types/utf8.hpp"

namespace functions {
namespace {

// Tells whether a key written bare could be misread in a path text. The key a.b would come back as
// two segments, and an empty one would be refused by ParsePathText. Valid text beyond ASCII, such
// as café, stays bare.
bool NeedsQuotes(std::string_view segment) {
  if (segment.empty()) return true;
  // One pass: a path text is built for every member of every file the table reads.
  bool beyond_ascii = false;
  for (const char c : segment) {
    if (c == '.' || c == '"' || c == '\\') return true;
    beyond_ascii |= static_cast<unsigned char>(c) >= 0x80;
  }
  // A lone surrogate kept from an escape travels as its \u escape, which only a quoted form has.
  return beyond_ascii && types::ToValidUtf8(segment) != segment;
}

// Objects with more members than this are looked up through an index of their keys...
constexpr std::size_t kScanLimit = 16;
// ...once the file has had this many lookups in such objects: building an index costs a
// node per member, many times one scan, and a file read to place one key is asked only once.
constexpr std::size_t kScansBeforeIndex = 8;

}  // namespace

std::optional<FileSyntax> SyntaxOfName(std::string_view name) {
  // Only the part after the last dot counts, and case matters: de.json.bak and de.JSON both give
  // no syntax.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = name.substr(dot + 1);
  if (extension == "js" || extension == "mjs" || extension == "cjs") return FileSyntax::kJavaScript;
  if (extension == "ts" || extension == "mts" || extension == "cts") return FileSyntax::kTypeScript;
  if (extension == "json") return FileSyntax::kJson;
  return std::nullopt;
}

FileSyntax SyntaxOfPath(std::string_view path) {
  const auto slash = path.rfind('/');
  // Unlike SyntaxOfName this always gives an answer: a name with no known extension is taken as
  // JavaScript.
  return SyntaxOfName(slash == std::string_view::npos ? path : path.substr(slash + 1)).value_or(FileSyntax::kJavaScript);
}

// `text` is the path so far, and the dot is added whenever it is not empty. An empty key takes the
// quoted form, so that it leaves a trace in the path.
void AppendPathSegment(std::string& text, std::string_view segment) {
  if (!text.empty()) text += '.';
  if (NeedsQuotes(segment)) {
    types::AppendDecodedJsonString(text, segment);
  } else {
    text.append(segment);
  }
}

// The keys home and a.b give home."a.b". An empty path gives an empty text, which ParsePathText
// refuses.
std::string PathText(const KeyPath& path) {
  std::string text;
  for (const std::string& segment : path) AppendPathSegment(text, segment);
  return text;
}

std::expected<KeyPath, std::string> ParsePathText(std::string_view text) {
  KeyPath path;
  std::size_t at = 0;
  if (text.empty()) return std::unexpected(std::string("an empty key"));
  // Each round starts with `at` on the first character of a segment. For home."a.b" the first
  // round stops at the dot, the second reads the quoted a.b and ends the text.
  for (;;) {
    std::string segment;
    // A quote is special only at the start of a segment; inside a bare one, as in a"b, it is an
    // ordinary character.
    if (at < text.size() && text[at] == '"') {
      const std::size_t open = at++;
      for (;;) {
        if (at >= text.size()) return std::unexpected(std::string("an unclosed quote"));
        const char c = text[at++];
        if (c == '"') break;
        if (c != '\\') {
          segment += c;
          continue;
        }
        // The text may end right after a backslash, so the end is checked again before the escaped
        // character is read.
        if (at >= text.size()) return std::unexpected(std::string("an unclosed quote"));
        const char e = text[at++];
        switch (e) {
          case '"': segment += '"'; break;
          case '\\': segment += '\\'; break;
          case '/': segment += '/'; break;
          case 'b': segment += '\b'; break;
          case 'f': segment += '\f'; break;
          case 'n': segment += '\n'; break;
          case 'r': segment += '\r'; break;
          case 't': segment += '\t'; break;
          case 'u': {
            if (at + 4 > text.size()) return std::unexpected(std::string("a bad escape in a quoted key"));
            unsigned value = 0;
            for (int i = 0; i < 4; ++i) {
              const char h = text[at++];
              const int digit = h >= '0' && h <= '9'   ? h - '0'
                                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                       : -1;
              if (digit < 0) return std::unexpected(std::string("a bad escape in a quoted key"));
              value = value * 16 + static_cast<unsigned>(digit);
            }
            // Four hex digits are at most 0xFFFF, so the value fits one UTF-16 unit. A character
            // beyond that range is written as two escapes and arrives here in two calls.
            json5::AppendUtf16Unit(segment, static_cast<char16_t>(value));
            break;
          }
          default:
            return std::unexpected(std::string("a bad escape in a quoted key"));
        }
      }
      (void)open;
    } else {
      const std::size_t dot = text.find('.', at);
      segment = std::string(text.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
      // Catches a leading or doubled dot, as in a..b. An empty key can only be given as "".
      if (segment.empty()) return std::unexpected(std::string("an empty segment"));
      at += segment.size();
    }
    path.push_back(std::move(segment));
    if (at == text.size()) return path;
    // Only a quoted segment can get here without a dot, as in "a"b, because a bare one runs up to
    // the next dot or the end.
    if (text[at] != '.') return std::unexpected(std::string("a quoted key followed by more than a dot"));
    // Steps over the dot; a text that ends with it, such as "a.", has no segment left to read.
    if (++at == text.size()) return std::unexpected(std::string("an empty segment"));
  }
}

std::string ReadFault::Text() const {
  // A fault that is not placed has a message that names its own lines, as Read makes for merge
  // conflicts.
  if (!placed) return message;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

const Value* Value::Find(std::string_view key) const {
  for (const Member& member : members) {
    if (member.key == key) return member.value;
  }
  return nullptr;
}

std::expected<LanguageFile, ReadFault> LanguageFile::Read(std::string_view bytes, FileSyntax syntax, Texts texts) {
  // Checked before the reader: a conflict inside a template text would read, and then be
  // written into as if it were the file.
  if (auto conflicts = MergeConflictsIn(bytes)) {
    return std::unexpected(ReadFault{conflicts->first_line, 1, conflicts->Text(), false});
  }
  auto state = std::make_unique<State>();
  state->syntax = syntax;
  if (auto read = ReadLanguageFile(bytes, *state, texts == Texts::kKept); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return LanguageFile(std::move(state));
}

LanguageFile LanguageFile::OfLiterals(FileSyntax syntax, std::vector<ObjectLiteral> objects) {
  // The result has an object as root but no members, so Find gives null for any key. The root
  // refers to the first literal, or to -1 when there is none.
  auto state = std::make_unique<State>();
  state->syntax = syntax;
  state->objects = std::move(objects);
  Value& root = state->values.emplace_back();
  root.kind = ValueKind::kObject;
  root.literal = state->objects.empty() ? -1 : 0;
  state->root = &root;
  return LanguageFile(std::move(state));
}

// The move operations and destructor are defined here because unique_ptr needs the complete State
// to delete it. A move passes on the pointer only, so values keep their addresses. A moved-from
// object has no State and may only be assigned to or destroyed.
LanguageFile::LanguageFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
LanguageFile::LanguageFile(LanguageFile&&) noexcept = default;
LanguageFile& LanguageFile::operator=(LanguageFile&&) noexcept = default;
LanguageFile::~LanguageFile() = default;

FileSyntax LanguageFile::syntax() const { return state_->syntax; }
const Value& LanguageFile::root() const { return *state_->root; }
const std::vector<ObjectLiteral>& LanguageFile::objects() const { return state_->objects; }

// An empty path gives the root; a path that leads through a value that is not an object gives
// null. The count of scans is kept for the whole file: the first eight lookups in large objects
// scan, and later ones build or use an index for the object at hand.
const Value* LanguageFile::Find(const KeyPath& path) const {
  const Value* at = state_->root;
  for (const std::string& segment : path) {
    if (at->kind != ValueKind::kObject) return nullptr;
    if (at->members.size() <= kScanLimit) {
      at = at->Find(segment);
    } else if (state_->large_scans < kScansBeforeIndex && !state_->indexes.contains(at)) {
      ++state_->large_scans;
      at = at->Find(segment);
    } else {
      auto [index, fresh] = state_->indexes.try_emplace(at);
      if (fresh) {
        index->second.reserve(at->members.size());
        // emplace keeps the first of two equal keys, which is also the one a scan would return.
        for (const Member& member : at->members) index->second.emplace(member.key, member.value);
      }
      const auto found = index->second.find(segment);
      at = found == index->second.end() ? nullptr : found->second;
    }
    if (at == nullptr) return nullptr;
  }
  return at;
}

// Collects the values reached by more than one way, once, and keeps the set. If p and q both name
// a constant {t:'x'}, the walk through p sees the object and t, and the walk through q marks both
// as shared. A third use adds nothing and is not walked.
const std::unordered_set<const Value*>& LanguageFile::Shared() const {
  if (!state_->shared) {
    std::unordered_set<const Value*> seen;
    std::unordered_set<const Value*> shared;
    const auto walk = [&](const auto& self, const Value& object) -> void {
      for (const Member& member : object.members) {
        // An object is walked when first and second met: by then all below it is known shared.
        const bool first = seen.insert(member.value).second;
        const bool second = !first && shared.insert(member.value).second;
        if (member.value->kind == ValueKind::kObject && (first || second)) self(self, *member.value);
      }
    };
    walk(walk, *state_->root);
    state_->shared = std::move(shared);
  }
  return *state_->shared;
}

// Calls `visit` for a member before those below it, and goes into an object only when it returns
// true. The path is one buffer that is cut back after each member, so the view is valid only
// during the call. A shared value is visited under each of its paths.
void LanguageFile::Visit(const std::function<bool(std::string_view, const Value&)>& visit) const {
  std::string path;
  // Depth is bounded by what the reader accepts, so the recursion is too.
  const auto walk = [&](const auto& self, const Value& object) -> void {
    for (const Member& member : object.members) {
      const std::size_t mark = path.size();
      AppendPathSegment(path, member.key);
      if (visit(path, *member.value) && member.value->kind == ValueKind::kObject) self(self, *member.value);
      path.resize(mark);
    }
  };
  walk(walk, *state_->root);
}

// No result means the value may be edited, which only a text can be. `value` must belong to this
// file's own tree, because Shared compares addresses and not contents.
std::optional<std::string> LanguageFile::EditRefusal(const Value& value) const {
  switch (value.kind) {
    case ValueKind::kText:
      if (!value.through.empty()) {
        return "the value is the constant " + value.through + ", which may be used elsewhere in the file";
      }
      if (Shared().contains(&value)) {
        return std::string("the value is shown by several keys, through a constant used more than once");
      }
      // Bytes that are no UTF-8, or an escaped lone surrogate, would reach the box as U+FFFD:
      // saving it unchanged would change them.
      if (value.lossy || types::ToValidUtf8(value.text) != value.text) {
        return std::string("the text holds characters that this box cannot show exactly");
      }
      return std::nullopt;
    case ValueKind::kTemplate: return std::string("the value is a template with ${…}, which Keldrane does not edit");
    case ValueKind::kNumber: return std::string("the value is a number, not a text");
    case ValueKind::kBoolean: return std::string("the value is a boolean, not a text");
    case ValueKind::kNull: return std::string("the value is null, not a text");
    case ValueKind::kArray: return std::string("the value is a list, which Keldrane does not edit");
    case ValueKind::kObject: return std::string("the value is a section of keys, not a text");
    case ValueKind::kOther: break;
  }
  return "the value is an expression (" + value.text + "), which Keldrane does not edit";
}

}  // namespace functions
