#pragma once
// Texts handed to the web view as strings must be well-formed UTF-8 without NUL bytes: the
// toolkit refuses anything else, and a refused result would leave its call pending forever.
#include <string>

namespace shell {

// Replaces, in place, every byte that is not part of a well-formed UTF-8 sequence, and every
// NUL byte, with U+FFFD, one replacement per byte. Text that needs nothing is left untouched
// (and not copied), which is the case of every JSON text a method answers.
void MakeValidText(std::string& text);

}  // namespace shell
