#include "shell/binding.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

using nlohmann::json;

Method Echo(std::string name, std::size_t arity) {
  return Method{std::move(name), arity, [](const std::vector<std::string>& args) -> std::expected<std::string, std::string> {
                  return json(args).dump();
                }};
}

TEST(DecodeArguments, AcceptsStringsAndNullsOnly) {
  const struct {
    std::size_t arity;
    json args;
    std::expected<std::vector<std::string>, std::string> decoded;
  } cases[] = {
      {1, json::array({"/tmp/lang"}), std::vector<std::string>{"/tmp/lang"}},
      {0, json::array(), std::vector<std::string>{}},
      {3, json::array({"a\tb", nullptr, ""}), std::vector<std::string>{"a\tb", "", ""}},
      {1, json::array({"caf\xc3\xa9 \xf0\x9f\x91\x87"}), std::vector<std::string>{"caf\xc3\xa9 \xf0\x9f\x91\x87"}},
      {1, json::array(),
       std::unexpected("error parsing arguments: received 0 arguments to method 'App.Method', expected 1")},
      {1, json::array({"a", "b"}),
       std::unexpected("error parsing arguments: received 2 arguments to method 'App.Method', expected 1")},
      {0, json::array({nullptr}),
       std::unexpected("error parsing arguments: received 1 arguments to method 'App.Method', expected 0")},
      {1, json::array({42}),
       std::unexpected("error parsing arguments: json: cannot unmarshal number into argument 1 of type string")},
      {2, json::array({"ok", 1.5}),
       std::unexpected("error parsing arguments: json: cannot unmarshal number into argument 2 of type string")},
      {1, json::array({true}),
       std::unexpected("error parsing arguments: json: cannot unmarshal bool into argument 1 of type string")},
      {1, json::array({json::object()}),
       std::unexpected("error parsing arguments: json: cannot unmarshal object into argument 1 of type string")},
      {1, json::array({json::array()}),
       std::unexpected("error parsing arguments: json: cannot unmarshal array into argument 1 of type string")},
      // The count is checked before the kinds.
      {1, json::array({1, 2}),
       std::unexpected("error parsing arguments: received 2 arguments to method 'App.Method', expected 1")},
      {1, json::object(),
       std::unexpected("error parsing arguments: json: cannot unmarshal object into the argument list")},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeArguments("App.Method", c.arity, c.args), c.decoded) << c.args;
}

TEST(DecodeMessage, TakesOnlyWellFormedCallsWithTheToken) {
  const struct {
    std::string_view message;
    bool accepted;
  } cases[] = {
      {R"({"token":"t0k","id":7,"method":"App.X","args":["a"]})", true},
      {R"({"token":"t0k","id":7,"method":"App.X"})", true},  // args checked later, per method
      {R"({"id":7,"method":"App.X","args":[]})", false},
      {R"({"token":"other","id":7,"method":"App.X","args":[]})", false},
      {R"({"token":7,"id":7,"method":"App.X","args":[]})", false},
      {R"({"token":"t0k","id":"7","method":"App.X","args":[]})", false},
      {R"({"token":"t0k","id":7,"args":[]})", false},
      {R"(["t0k",7,"App.X"])", false},
      {"not json", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeMessage(c.message, "t0k").has_value(), c.accepted) << c.message;

  const auto call = DecodeMessage(R"({"token":"t0k","id":7,"method":"App.X","args":["a",null]})", "t0k");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->id, 7);
  EXPECT_EQ(call->method, "App.X");
  EXPECT_EQ(call->args, json::array({"a", nullptr}));
}

TEST(Binding, RefusesWhatCannotBeBound) {
  const struct {
    std::vector<BoundObject> objects;
    std::string error;
  } cases[] = {
      {{{"App", {Echo("Go", 0), Echo("Go", 1)}}}, "cannot bind method 'App.Go' twice"},
      {{{"App", {Echo("Go", 0)}}, {"App", {Echo("Go", 0)}}}, "cannot bind method 'App.Go' twice"},
      {{{"My App", {Echo("Go", 0)}}}, "cannot bind object 'My App': not a script identifier"},
      {{{"App", {Echo("1Go", 0)}}}, "cannot bind method 'App.1Go': not a script identifier"},
      {{{"App", {Echo("", 0)}}}, "cannot bind method 'App.': not a script identifier"},
      {{{"App", {Method{"Go", 0, nullptr}}}}, "cannot bind method 'App.Go': it has no function"},
  };
  for (const auto& c : cases) {
    const auto binding = Binding::Create(c.objects);
    ASSERT_FALSE(binding.has_value());
    EXPECT_EQ(binding.error(), c.error);
  }
}

TEST(Binding, PreparesCallsByFullName) {
  const auto binding = Binding::Create({{"App", {Echo("AddFolderHandler", 1), Echo("DowloadConfigHandler", 0)}},
                                        {"Other", {Echo("AddFolderHandler", 2)}}});
  ASSERT_TRUE(binding.has_value()) << binding.error();
  EXPECT_EQ(binding->Names(),
            (std::vector<std::string>{"App.AddFolderHandler", "App.DowloadConfigHandler", "Other.AddFolderHandler"}));

  auto prepared = binding->Prepare({1, "Other.AddFolderHandler", json::array({"x", nullptr})});
  ASSERT_TRUE(prepared.has_value()) << prepared.error();
  EXPECT_EQ(prepared->args, (std::vector<std::string>{"x", ""}));
  EXPECT_EQ(prepared->call(prepared->args), R"(["x",""])");

  EXPECT_EQ(binding->Prepare({2, "App.AddFolderHandler", json::array({5})}).error(),
            "error parsing arguments: json: cannot unmarshal number into argument 1 of type string");
  EXPECT_EQ(binding->Prepare({3, "App.AddFolderHandler", json::array()}).error(),
            "error parsing arguments: received 0 arguments to method 'App.AddFolderHandler', expected 1");
  EXPECT_EQ(binding->Prepare({4, "App.Missing", json::array()}).error(), "unknown method 'App.Missing'");
  EXPECT_EQ(binding->Prepare({5, "AddFolderHandler", json::array({"x"})}).error(), "unknown method 'AddFolderHandler'");
}

}  // namespace
}  // namespace shell
