#pragma once
// Changes to a language file's bytes at key paths, written in the file's own style: its line
// ends, indentation, quotes, spacing after the colon and commas. Only the bytes of the member
// added or the value replaced change; a change that would move anything else is refused.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/language_file.hpp"
#include "types/error.hpp"

namespace functions {

struct PathValue {
  KeyPath path;
  std::string text;
};

// `bytes` (a file of `syntax`) with every member of `members` added at its path: inside the
// deepest section the file already has, right after the line that opens it, with the sections
// still missing created as nested objects. Refused when the file does not read, a path is
// already held or lies below a value that is not a section, or two paths collide.
types::Result<std::string> WithMembersAdded(std::string_view bytes, FileSyntax syntax,
                                            const std::vector<PathValue>& members);
// The same for a plain file (language_file_leaves.hpp), worked out from its quick reading and a
// pass over its braces instead of its tree: nothing wherever that cannot be sure of giving what
// the full reading gives (another form, a path the full reading must place or refuse, a line too
// long, a read-back that differs). What WithMembersAdded tries first.
std::optional<std::string> QuickMembersAdded(std::string_view bytes, FileSyntax syntax,
                                             const std::vector<PathValue>& members);
// The same for bytes already read as `file`, which it takes: a file read once for a preview is
// not read again for the change.
types::Result<std::string> WithMembersAdded(std::string_view bytes, LanguageFile file,
                                            const std::vector<PathValue>& members);

// `bytes` with the text at `path` replaced by `text`, quoted as the old value was. Refused
// when the file does not read, holds nothing at `path`, or the value there cannot be edited
// as a text (LanguageFile::EditRefusal); given `shown`, the text the user saw and changed,
// also when the value now reads otherwise (an error of code kChangedSinceShown: someone else
// changed it meanwhile, and the user's text would overwrite theirs unseen).
types::Result<std::string> WithValueReplacedAt(std::string_view bytes, FileSyntax syntax, const KeyPath& path,
                                               std::string_view text,
                                               std::optional<std::string_view> shown = std::nullopt);
// The same for bytes already read as `file`.
types::Result<std::string> WithValueReplacedAt(std::string_view bytes, const LanguageFile& file, const KeyPath& path,
                                               std::string_view text,
                                               std::optional<std::string_view> shown = std::nullopt);

// A change of a file's bytes: [from, to) replaced by `text`.
struct ByteEdit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::string text;
};

// `bytes` with `edits` (in order, none overlapping) made.
std::string WithEdits(std::string_view bytes, const std::vector<ByteEdit>& edits);

// A member whose value is source text to write as it stands (a value taken from elsewhere in
// the same file) rather than a text to quote.
struct PathSource {
  KeyPath path;
  // The value's source for a member whose first line starts with `indent`, so that the lines of
  // a section taken from another depth can follow their new place.
  std::function<std::string(std::string_view indent)> source;
  // A whole comment ("// …" or "/* … */") to write on the line above the member, or "". Within
  // a line a "// …" comment is written as "/* … */", so it must not hold "*/".
  std::string comment = {};
};

// The insertions that put `members` into `file` (read from `bytes`) where WithMembersAdded puts
// new members, with the sections still missing created the same way; as edits of `bytes` in
// order, neither made nor checked. `emptied` names the object literals (by index into
// file.objects()) that lose all their own members in the same change: what goes into them then
// takes no comma before members that are no longer there. Refused as WithMembersAdded refuses
// a path.
types::Result<std::vector<ByteEdit>> SourceInsertions(std::string_view bytes, const LanguageFile& file,
                                                      const std::vector<PathSource>& members,
                                                      const std::function<bool(int literal)>& emptied = {});

// The code of the errors above that say the file holds what the user did not see: a key
// added, or a value changed, since it was shown.
inline constexpr int kChangedSinceShown = -2;

// Where a new member at `path` goes in `file`: "at the top level", "inside el › upload", or
// "inside el, creating upload"; or why it cannot go there.
types::Result<std::string> PlaceOf(const LanguageFile& file, const KeyPath& path);

// A read fault as a write reports it: "the file does not read: line 3, column 2: …".
std::string UnreadableText(const ReadFault& fault);

}  // namespace functions
