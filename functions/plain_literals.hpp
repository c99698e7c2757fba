#pragma once
// The object literals of a plain language file, found by passing over its braces, quotes and
// comments alone: no key or text decoded, no value made. What placing a new member needs of a
// file whose values are known another way (the quick reading of language_file_leaves.hpp).
#include <optional>
#include <string_view>
#include <vector>

#include "functions/language_file.hpp"

namespace functions {

// The object literals of `bytes` as LanguageFile::objects() lists them (in the order of their
// opening braces, each with its entries), for a file the quick reading takes in its exported
// form (PlainForms::kExported). Nothing where the bytes are plainly not of that form; on bytes
// the quick reading gives way on, what it answers is not to be relied on.
std::optional<std::vector<ObjectLiteral>> PlainObjectLiterals(std::string_view bytes, FileSyntax syntax);

}  // namespace functions
