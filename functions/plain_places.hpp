#pragma once
// Where new members' paths meet a plain language file (one the quick reading of
// language_file_leaves.hpp takes), found in that reading's one pass, without building the
// file's tree; with the digest of the file's values, which the change is read back against.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "functions/language_file.hpp"
#include "functions/values_digest.hpp"

namespace functions {

// Where a path meets a file: the deepest section it already has on the path's way, as the index
// of its object literal in LanguageFile::objects(), and how many segments lead to it.
struct PathAnchor {
  int literal = -1;
  std::size_t depth = 0;
};

struct PlainPlaces {
  ValuesDigest digest;              // of every value of the file
  std::size_t objects = 0;          // the object literals met, the exported one among them
  std::vector<PathAnchor> anchors;  // one per path, in order
};

// The places of `paths` in `bytes`, read the quick way in the exported form. Nothing where that
// reading gives way, or where a path's place is not plain to tell there: the file holds the path
// already, a key on its way holds a text, or is written twice in its object. The full reading
// then says which value counts, and why a path cannot go there.
std::optional<PlainPlaces> PlainPlacesOf(std::string_view bytes, FileSyntax syntax,
                                         const std::vector<const KeyPath*>& paths);

}  // namespace functions
