#pragma once
// What a read language file holds, shared by the reader that fills it and the LanguageFile
// that answers from it.
#include <deque>
#include <expected>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "functions/language_file.hpp"

namespace functions {

struct LanguageFile::State {
  FileSyntax syntax = FileSyntax::kJavaScript;
  // Values never move once made, so members may point at them; a value named twice (a constant
  // used in two places) is one value reached twice.
  std::deque<Value> values;
  const Value* root = nullptr;
  std::vector<ObjectLiteral> objects;
  // Values that more than one path reaches (a constant named twice), found on first need.
  std::optional<std::unordered_set<const Value*>> shared;
  // Member indexes of large objects, built once the file has had a few lookups in them.
  std::unordered_map<const Value*, std::unordered_map<std::string_view, const Value*>> indexes;
  // Lookups in large objects answered by a scan so far, before indexes are built.
  std::size_t large_scans = 0;
};

// Fills `state` from `bytes`, or says where and why the file does not read.
// With `keep_texts` false, string values are checked but their texts left empty.
std::expected<void, ReadFault> ReadLanguageFile(std::string_view bytes, LanguageFile::State& state, bool keep_texts);

}  // namespace functions
