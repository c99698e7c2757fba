#pragma once
// A large answer cut into parts that the page decodes one at a time, each in a task of its own,
// so that no single decoding holds the page's main thread for long.
//
// The cut is along the answer's largest arrays: each array of at least `piece_bytes` of text is
// left empty in the skeleton and its elements travel in runs of about `piece_bytes`, each run
// with the path of object keys that leads to its array. Parsing the skeleton, then appending
// every run's elements, in order, to the array at its path gives the value of the whole text,
// with the same members in the same order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct ArrayRun {
  std::string path;      // a JSON array of the object keys from the top to the array, e.g. ["files"]
  std::string elements;  // the run's elements as they were written, joined by commas, no brackets
};

struct AnswerParts {
  std::string skeleton;        // the text with every cut array left empty
  std::vector<ArrayRun> runs;  // in the text's order; runs of one array are consecutive
};

// Only objects and arrays at least `piece_bytes` long are looked into or cut; an element longer
// than that travels whole, in a run of its own. A text that is not one JSON value (or not one
// that this reading follows) comes back whole, as the skeleton, with no runs: the page's own
// decoding then says what is wrong with it.
AnswerParts CutLargeArrays(std::string_view text, std::size_t piece_bytes);

}  // namespace shell
