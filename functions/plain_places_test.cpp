#include "functions/plain_places.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using functions::FileSyntax;
using functions::KeyPath;
using functions::PlainPlacesOf;

struct PlaceCase {
  const char* what;
  std::string bytes;
  std::vector<KeyPath> paths;
  // "literal/depth" per path, joined by spaces; "none" where the quick places give way.
  std::string anchors;
};

std::string Anchors(const std::string& bytes, const std::vector<KeyPath>& paths) {
  std::vector<const KeyPath*> pointers;
  for (const KeyPath& path : paths) pointers.push_back(&path);
  const auto places = PlainPlacesOf(bytes, FileSyntax::kJavaScript, pointers);
  if (!places) return "none";
  std::string text;
  for (const auto& anchor : places->anchors) {
    text += (text.empty() ? "" : " ") + std::to_string(anchor.literal) + "/" + std::to_string(anchor.depth);
  }
  return text;
}

constexpr const char* kNested =
    "export default {\n"
    "  title: 'T',\n"
    "  el: {\n"            // literal 1
    "    upload: {\n"      // literal 2
    "      hint: 'H',\n"
    "    },\n"
    "    other: { x: 'X' },\n"  // literal 3
    "  },\n"
    "  menu: { open: 'O' },\n"  // literal 4
    "}\n";

// Each path meets the file at the deepest section it already has, named by that section's
// object literal in the full reading's order; what the quick places cannot be sure of they
// leave to the full reading.
TEST(PlainPlacesTest, FindsTheDeepestSectionEachPathHasOrGivesWay) {
  const std::vector<PlaceCase> cases = {
      {"a new key at the top", kNested, {{"fresh"}}, "0/0"},
      {"into a section", kNested, {{"el", "upload", "title"}}, "2/2"},
      {"a section still to make below one there", kNested, {{"el", "other", "deeper", "key"}}, "3/2"},
      {"a new section at the top", kNested, {{"footer", "note"}}, "0/0"},
      {"several paths, each its own", kNested, {{"menu", "close"}, {"el", "new"}, {"top"}}, "4/1 1/1 0/0"},
      {"a key of the same name elsewhere is no place", kNested, {{"x"}, {"upload", "y"}}, "0/0 0/0"},
      {"a key held already", kNested, {{"el", "upload", "hint"}}, "none"},
      {"a section held already", kNested, {{"el"}}, "none"},
      {"a path through a text", kNested, {{"title", "sub"}}, "none"},
      {"a repeated key on the way", "export default {\n  a: { x: 'X' },\n  a: { y: 'Y' },\n}\n", {{"a", "z"}}, "none"},
      {"a file the quick reading gives way on", "export default {\n  n: 1,\n}\n", {{"k"}}, "none"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Anchors(c.bytes, c.paths), c.anchors);
  }
}

// The digest that comes with the places is the quick digest of the file, and the literals it
// counts are all of them.
TEST(PlainPlacesTest, DigestsEveryValueAndCountsEveryLiteral) {
  const KeyPath path{"el", "new"};
  const auto places = PlainPlacesOf(kNested, FileSyntax::kJavaScript, {&path});
  ASSERT_TRUE(places.has_value());
  EXPECT_EQ(places->digest, *functions::QuickValuesDigest(kNested, FileSyntax::kJavaScript));
  EXPECT_EQ(places->objects, 5u);
}

}  // namespace
