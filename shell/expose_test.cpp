/*
 * Binds methods of one sample object through Expose and calls them with a vector of texts. Each
 * row of the table gives the arity expected from the signature, the arguments and the answer, and
 * together the rows cover the return kinds: text, list, optional, JSON, result and void.
 */
#include "shell/expose.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace shell {
namespace {

// A value that writes its own JSON text, as a whole folder does.
struct Folder {
  std::string name;
  friend std::string ToJsonText(const Folder& folder) { return "{\"folder\":\"" + folder.name + "\"}"; }
};

struct Sample {
  std::string Text(const std::string& a, std::string b) const { return a + "+" + b; }
  // The lone byte 0xff is not valid UTF-8; the table expects it answered as U+FFFD, the bytes ef
  // bf bd.
  std::vector<std::string> List() const { return {"a", "b\xff"}; }
  std::optional<std::string> Maybe(const std::string& a) const {
    if (a.empty()) return std::nullopt;
    return a;
  }
  std::expected<nlohmann::json, std::string> Tree(const std::string& a) const {
    if (a == "fail") return std::unexpected(std::string("no tree"));
    return nlohmann::json{{"a", a}};
  }
  types::Result<Folder> Load(const std::string& a) {
    // Counted before the failure check, so a failing call counts too: the rows "web" and "" make
    // 2.
    ++loads;
    if (a.empty()) return std::unexpected(types::Error::Plain("open : no such file or directory"));
    return Folder{a};
  }
  // A success without a value is expected to answer null, just as a void method does.
  types::Result<> Touch(const std::string&) { return {}; }
  void Forget() { ++forgotten; }
  int loads = 0;
  int forgotten = 0;
};

TEST(Expose, DeducesTheArityAndAnswersByTheReturnType) {
  // The bound methods keep only a pointer to this object, so it must stay alive until the last
  // call.
  Sample sample;
  const struct {
    Method method;
    std::size_t arity;
    std::vector<std::string> args;
    Answer answer;
  } cases[] = {
      {Expose("Text", &sample, &Sample::Text), 2, {"x", "y"}, "\"x+y\""},
      {Expose("List", &sample, &Sample::List), 0, {}, "[\"a\",\"b\xef\xbf\xbd\"]"},
      {Expose("Maybe", &sample, &Sample::Maybe), 1, {""}, "null"},
      {Expose("Maybe", &sample, &Sample::Maybe), 1, {"x"}, "\"x\""},
      {Expose("Tree", &sample, &Sample::Tree), 1, {"x"}, "{\"a\":\"x\"}"},
      {Expose("Tree", &sample, &Sample::Tree), 1, {"fail"}, std::unexpected(std::string("no tree"))},
      {Expose("Load", &sample, &Sample::Load), 1, {"web"}, "{\"folder\":\"web\"}"},
      {Expose("Load", &sample, &Sample::Load), 1, {""},
       std::unexpected(std::string("open : no such file or directory"))},
      {Expose("Touch", &sample, &Sample::Touch), 1, {"x"}, "null"},
      {Expose("Forget", &sample, &Sample::Forget), 0, {}, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.method.arity, c.arity) << c.method.name;
    EXPECT_EQ(c.method.call(c.args), c.answer) << c.method.name;
  }
  // The method ran on the object given, once per call.
  EXPECT_EQ(sample.loads, 2);
  EXPECT_EQ(sample.forgotten, 1);
}

}  // namespace
}  // namespace shell
