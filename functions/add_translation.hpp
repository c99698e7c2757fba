#pragma once
// One key into one language file, with the file locked from its read to its replacement. The
// page's writes go through ui/translations and functions/add_members; this single-file form is
// what the no-loss and concurrency tests drive the writer through.
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

// Inserts `key:'value',` as the second line of the language file at `path`, rewriting the
// file with line feeds. The old bytes stay intact on any failure.
types::Result<> AddTranslation(std::string_view value, const std::string& path, std::string_view key);

}  // namespace functions
