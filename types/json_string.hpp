#pragma once
#include <string>
#include <string_view>

namespace types {

// Appends `bytes` as a JSON string literal, quotes included, in the escapes the JSON library
// the page's records were first written with produces. A byte that is not part of a
// well-formed UTF-8 sequence goes out as U+FFFD, one per byte. Plain runs are copied whole:
// the texts written run to tens of megabytes.
void AppendJsonString(std::string& out, std::string_view bytes);

// The same for text that a reader decoded from escapes, where a lone surrogate is kept in
// generalised UTF-8 (ED A0 80 .. ED BF BF): it goes out as its `\udxxx` escape, as page
// script writes such a string, instead of as three U+FFFD.
void AppendDecodedJsonString(std::string& out, std::string_view text);

// A generalised UTF-8 lone surrogate at `at`: its code unit, else 0.
char16_t LoneSurrogateAt(std::string_view bytes, std::size_t at);

}  // namespace types
