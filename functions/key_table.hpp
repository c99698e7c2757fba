#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "types/error.hpp"
#include "types/key_table.hpp"
#include "types/lang.hpp"

namespace functions {

inline constexpr std::string_view kEnglishFileName = "en_US.js";

// The folder's key table: the rows are the members of en_US.js's object in page script's
// order, and each entry of the folder (listed and read as OpenFolder does) lacks the rows
// that are not members of its object, or, when its text is not one object, that its text
// does not contain. Fails with OpenFolder's errors, or with "the folder holds no en_US.js"
// or "en_US.js could not be read: <reason>"; every failure also gets the dated line on
// standard error that goes with a failed load.
types::Result<types::KeyTable> ReadKeyTable(const std::string& folder);

// The same for files already read (names in byte order, texts less their first "export
// default"). Its failures are not logged.
types::Result<types::KeyTable> KeyTableOf(std::vector<types::Lang> langs);

}  // namespace functions
