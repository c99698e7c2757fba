#pragma once
// A quick reading of the plainest language file, for the table's columns: no tree, no value
// kept, each member told as it is met. It takes only what it is sure reads as LanguageFile
// reads it,
//   export default { key: 'text', "quoted key": "text", nested: { … }, … } [;]
// or, when asked (PlainForms::kNamedToo), the same object named first, as a TypeScript module
// names it to give it its type,
//   [import type { Messages } from './types';] const messages[: Messages] = { … }; export default messages [;]
// with comments and white space between, and gives up on anything else (another form, a
// number, a name, a template, a repeated key's place, an escape beyond the simple ones, bytes
// that are no UTF-8, …), so that the caller reads the file whole instead. It never faults: a
// file it gives up on may still read, or fault, as LanguageFile says.
#include <string_view>

#include "functions/language_file.hpp"

namespace functions {

// What a quick reading tells, in the file's order of members.
class LeafSink {
 public:
  enum class Next {
    kDescend,  // tell the object's members, then Leave
    kSkip,     // read past its members untold
    kStop,     // give up on the file: it is not read this way
  };
  virtual ~LeafSink() = default;
  // A member whose value is an object literal.
  virtual Next Object(std::string_view key) = 0;
  // The end of an object that Object answered kDescend for.
  virtual void Leave() = 0;
  // A member whose value is a string literal, with its decoded text; kDescend and kSkip both
  // go on.
  virtual Next Text(std::string_view key, std::string_view text) = 0;
};

enum class PlainRead {
  kRead,      // the sink heard every member of the exported object
  kNotPlain,  // given up: the sink heard part of the file, or nothing
};

// The forms of a file that a quick reading takes.
enum class PlainForms {
  kExported,  // export default { … } alone
  kNamedToo,  // and the object named first: … const name[: Type] = { … }; export default name
};

// Reads `bytes` (the whole file, as LanguageFile::Read takes it) of `syntax` the quick way.
PlainRead ReadPlainLeaves(std::string_view bytes, FileSyntax syntax, LeafSink& sink,
                          PlainForms forms = PlainForms::kExported);

}  // namespace functions
