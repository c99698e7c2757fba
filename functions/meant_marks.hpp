#pragma once
// The team's marks on texts that read as the source's on purpose (a brand, a word every language
// borrows), kept in one small file in the language folder so that everyone who shares the folder
// shares them:
//   {
//     "meantIdentical": {
//       "de_DE": ["app.name", "footer.email"]
//     }
//   }
// Languages by their code, keys by their path text as the table names them. Members other than
// "meantIdentical" belong to whoever wrote them and are kept as they are.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "types/error.hpp"

namespace functions {

inline constexpr std::string_view kMarksFileName = "keldrane.json";

struct MeantMarks {
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> identical;  // code → keys

  bool Identical(std::string_view code, std::string_view key) const;
};

// The marks in the file's bytes; an empty file holds none. Fails with why, naming the place:
// "line 3, column 5: syntax error …", "meantIdentical.de_DE is not a list of keys".
types::Result<MeantMarks> ParseMeantMarks(std::string_view bytes);

// The marks of the language folder; a folder without the file has none. Errors name the file.
types::Result<MeantMarks> ReadMeantMarks(const std::string& folder);

// `bytes` (the file as it stands, maybe empty) with the mark of `key` in `code` set or taken
// away, written with two spaces of indent, languages and keys sorted, and a final line break,
// so that a change shows as a line in a diff. Fails as ParseMeantMarks does.
types::Result<std::string> WithMeantMark(std::string_view bytes, std::string_view code, std::string_view key,
                                         bool meant);

}  // namespace functions
