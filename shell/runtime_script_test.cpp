#include "shell/runtime_script.hpp"

#include "shell/binding.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace shell {
namespace {

using nlohmann::json;

TEST(NewToken, IsFreshEachTime) {
  const auto a = NewToken();
  const auto b = NewToken();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

struct PipeCloser {
  void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// The backend's part of the relay, as a stand-in that keeps what it is given.
constexpr std::string_view kPost = "(message) => posted.push(message)";

// Runs a script under Node with a stand-in for the web view's message handler, a top document
// at our origin and, unless told otherwise, the relay, and returns what it printed. The
// scripts are plain browser script, so Node runs them as the page would.
std::string RunInNode(const std::string& body, bool relay = true) {
  const auto path = std::filesystem::temp_directory_path() / ("runtime_script_test_" + std::to_string(getpid()) + ".js");
  std::ofstream(path) << "const window = globalThis;\n"
                         "const posted = [];\n"
                         "window.document = new EventTarget();\n"
                         "window.location = { protocol: 'keldrane:', host: 'app' };\n"
                      << (relay ? RelayScript(kPost) + "\n" : "") << body;
  std::unique_ptr<std::FILE, PipeCloser> pipe(popen(("node " + path.string() + " 2>&1").c_str(), "r"));
  std::string out;
  std::array<char, 4096> chunk{};
  while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) out += chunk.data();
  pipe.reset();
  std::filesystem::remove(path);
  return out;
}

// What the view does with a settlement: runs its body as a function of its named arguments.
std::string Apply(const Settlement& settlement) {
  return "((id, text, host) => {" + settlement.body + "})(" + std::to_string(settlement.id) + ", " +
         json(settlement.text).dump() + ", " + (settlement.host_ms ? json(*settlement.host_ms).dump() : "undefined") + ");\n";
}

// What the view does with each run of a settlement in parts, before the settlement itself.
std::string ApplyRuns(const Settlement& settlement) {
  std::string script;
  for (const auto& run : settlement.runs) {
    script += "((id, path, text) => {" + std::string(kRunBody) + "})(" + std::to_string(settlement.id) + ", " +
              json(run.path).dump() + ", " + json(run.elements).dump() + ");\n";
  }
  return script;
}

class RuntimeScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  }
};

TEST_F(RuntimeScriptTest, CallsTravelWithTheTokenAndSettleByTheirIds) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  const auto out = RunInNode(MessageChannelScript(token) + "\n" +
                             RuntimeScript({"App.AddFolderHandler", "App.DowloadConfigHandler", "Tool.Ping"}) + R"js(
(async () => {
  const first = window.keldrane.App.AddFolderHandler("/tmp/lang", undefined, null);
  const second = window.keldrane.App.DowloadConfigHandler();
  const third = window.keldrane.Tool.Ping(1);
  const fourth = window.keldrane.Tool.Ping();
  // Settled out of order, as tasks finish.
  )js" + Apply(Settle(3, std::unexpected(std::string("error parsing arguments: no")), std::nullopt)) +
                             Apply(Settle(2, std::string(R"("File \u00e9")"), 1.5)) +
                             Apply(Settle(1, std::string(R"([{"FileName":"en_US.js","FileContent":"{}"}])"), 2.5)) +
                             Apply(Settle(4, std::string("{not json"), 0.5)) +
                             Apply(Settle(99, std::string("null"), 1.0)) + R"js(
  const outcome = (p) => p.then((value) => ({ value }), (error) => ({ error }));
  console.log(JSON.stringify({
    objects: Object.keys(window.keldrane),
    app: Object.keys(window.keldrane.App),
    posted: posted.map((m) => JSON.parse(m)),
    results: await Promise.all([first, second, third, fourth].map(outcome)),
  }));
})();
)js");
  const auto printed = json::parse(out, nullptr, false);
  ASSERT_FALSE(printed.is_discarded()) << out;
  EXPECT_EQ(printed["objects"], json::array({"App", "Tool"}));
  EXPECT_EQ(printed["app"], json::array({"AddFolderHandler", "DowloadConfigHandler"}));
  EXPECT_EQ(printed["posted"], json::parse(R"([
    {"token":"0123456789abcdef0123456789abcdef","id":1,"method":"App.AddFolderHandler","args":"[\"/tmp/lang\",null,null]"},
    {"token":"0123456789abcdef0123456789abcdef","id":2,"method":"App.DowloadConfigHandler","args":"[]"},
    {"token":"0123456789abcdef0123456789abcdef","id":3,"method":"Tool.Ping","args":"[1]"},
    {"token":"0123456789abcdef0123456789abcdef","id":4,"method":"Tool.Ping","args":"[]"}
  ])"));
  EXPECT_EQ(printed["results"][0], json::parse(R"({"value":[{"FileName":"en_US.js","FileContent":"{}"}]})"));
  EXPECT_EQ(printed["results"][1], json::parse(R"({"value":"File \u00e9"})"));
  EXPECT_EQ(printed["results"][2], json::parse(R"({"error":"error parsing arguments: no"})"));
  EXPECT_TRUE(printed["results"][3]["error"].get<std::string>().starts_with("error decoding result: ")) << out;
}

TEST_F(RuntimeScriptTest, ArgumentsJsonCannotCarryStillMakeACallMessage) {
  // A lone surrogate half travels as an escape inside the argument text; the host refuses it
  // there and answers the call.
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
window.keldrane.App.Go("\ud800");
console.log(JSON.stringify(posted.map((m) => JSON.parse(m).args)));
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::array({R"(["\ud800"])"})) << out;
}

TEST_F(RuntimeScriptTest, MethodNamesJsonCannotCarryAreRefusedLikeUnknownOnes) {
  // The name is no part of the argument text: page code reaching the channel with a lone
  // surrogate half in it sends a message whose JSON has an unpaired escape.
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
window.__keldraneChannel.call("\uD800", []);
window.__keldraneChannel.call("App.Go\uDC00", ["x"]);
console.log(JSON.stringify(posted));
)js");
  const auto posted = json::parse(out, nullptr, false);
  ASSERT_TRUE(posted.is_array() && posted.size() == 2) << out;
  const auto binding = Binding::Create({{"App", {Method{"Go", 1, [](const std::vector<std::string>&) -> std::expected<std::string, std::string> {
                                                           return std::string("null");
                                                         }}}}});
  ASSERT_TRUE(binding.has_value()) << binding.error();
  const std::string rejections[] = {"unknown method '\xEF\xBF\xBD'", "unknown method 'App.Go\xEF\xBF\xBD'"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto call = DecodeMessage(posted[i].get<std::string>(), "t");
    ASSERT_TRUE(call.has_value()) << posted[i] << ": " << call.error();
    EXPECT_EQ(call->id, static_cast<std::int64_t>(i + 1));
    const auto prepared = binding->Prepare(*call);
    ASSERT_FALSE(prepared.has_value()) << posted[i];
    EXPECT_EQ(prepared.error(), rejections[i]);
  }
}

TEST_F(RuntimeScriptTest, WithoutTheRelayCallsFailAtOnce) {
  // In a frame where the relay does not run (any but our top frame), nothing reaches the
  // host, and no call is left waiting for ever.
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
window.keldrane.App.Go("x").then(() => console.log("resolved"), (error) => console.log(JSON.stringify([error, posted.length])));
)js", /*relay=*/false);
  EXPECT_EQ(json::parse(out, nullptr, false), json::array({"Error: the host is out of reach from this frame", 0})) << out;
}

TEST_F(RuntimeScriptTest, RelayTakesOnlyTexts) {
  const auto out = RunInNode(R"js(
const send = (detail) => !document.dispatchEvent(new CustomEvent("keldrane:call", { detail, cancelable: true }));
console.log(JSON.stringify([send({ not: "text" }), send("a message"), posted]));
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::parse(R"([false, true, ["a message"]])")) << out;
}

TEST_F(RuntimeScriptTest, RelayServesOnlyOurOrigin) {
  for (const char* place : {"{ protocol: 'https:', host: 'app' }", "{ protocol: 'keldrane:', host: 'elsewhere' }"}) {
    const auto out = RunInNode("window.location = " + std::string(place) + ";\n" + RelayScript(kPost) + R"js(
const taken = !document.dispatchEvent(new CustomEvent("keldrane:call", { detail: "a message", cancelable: true }));
console.log(JSON.stringify([taken, posted]));
)js", /*relay=*/false);
    EXPECT_EQ(json::parse(out, nullptr, false), json::parse(R"([false, []])")) << place << ": " << out;
  }
}

TEST_F(RuntimeScriptTest, PageCodeCannotReplaceTheBinding) {
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
const channel = window.__keldraneChannel;
const root = window.keldrane;
const app = window.keldrane.App;
const go = window.keldrane.App.Go;
const settle = channel.settle;
const attempts = [
  () => { window.keldrane = {}; },
  () => { window.keldrane.App = {}; },
  () => { window.keldrane.App.Go = () => 0; },
  () => { window.__keldraneChannel = {}; },
  () => { window.__keldraneChannel.settle = () => {}; },
  () => { delete window.keldrane; },
];
for (const attempt of attempts) { try { attempt(); } catch {} }
console.log(JSON.stringify([window.__keldraneChannel === channel, window.keldrane === root,
  window.keldrane.App === app, window.keldrane.App.Go === go, channel.settle === settle]));
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::array({true, true, true, true, true})) << out;
}

TEST_F(RuntimeScriptTest, TextsThatCouldBreakAScriptArriveAsTheyAre) {
  const std::string awkward = "\"</script>\\u2028'\xE2\x80\xA8\xE2\x80\xA9);}//";
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
(async () => {
  const resolved = window.keldrane.App.Go();
  const rejected = window.keldrane.App.Go();
  )js" + Apply(Settle(1, json(awkward).dump(), 1.0)) +
                             Apply(Settle(2, std::unexpected(awkward + "\xFF"), std::nullopt)) + R"js(
  console.log(JSON.stringify([await resolved, await rejected.catch((error) => error)]));
})();
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::array({awkward, awkward + "\xEF\xBF\xBD"})) << out;
}

TEST_F(RuntimeScriptTest, ResolvedCallsLeaveHostAndTransferMeasures) {
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.AddFolderHandler", "App.Other"}) + R"js(
(async () => {
  const measure = (name) => performance.getEntriesByName(name, "measure");
  const called = performance.now();
  const load = window.keldrane.App.AddFolderHandler("/x");
  const other = window.keldrane.App.Other();
  const failed = window.keldrane.App.Other();
  await new Promise((resolve) => setTimeout(resolve, 30));
  const arriving = performance.now();
  )js" + Apply(Settle(1, std::string("[]"), 12.5)) + Apply(Settle(3, std::unexpected(std::string("no")), 4.0)) +
                             Apply(Settle(2, std::string("{not json"), 3.0)) + R"js(
  const decoded = performance.now();
  await load;
  await other.catch(() => {});
  await failed.catch(() => {});
  const [host] = measure("keldrane:host AddFolderHandler");
  const [transfer] = measure("keldrane:transfer AddFolderHandler");
  console.log(JSON.stringify({
    host: host.duration,
    hostEndsOnArrival: host.startTime + host.duration >= arriving && host.startTime + host.duration <= decoded,
    transferStartsAtCall: transfer.startTime >= called && transfer.startTime <= arriving,
    // From the call to the decoded result, less the host's time.
    transferIsTheRest: transfer.startTime + transfer.duration + 12.5 <= decoded + 0.001 &&
      transfer.startTime + transfer.duration + 12.5 >= arriving - 0.001,
    // Calls that did not resolve leave nothing to read.
    others: measure("keldrane:host Other").length + measure("keldrane:transfer Other").length,
  }));
})();
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::parse(R"({"host":12.5,"hostEndsOnArrival":true,
    "transferStartsAtCall":true,"transferIsTheRest":true,"others":0})")) << out;
}

TEST_F(RuntimeScriptTest, LargeResultsArriveInPartsAndDecodeToTheWholeValue) {
  using Ordered = nlohmann::ordered_json;
  std::string numbers = "[";
  for (int i = 0; i < 300; ++i) numbers += (i ? "," : "") + std::to_string(i * 7);
  numbers += "]";
  const std::string results[] = {
      R"({"folder":"/x","keys":)" + numbers + R"(,"files":[{"name":"a.js","missing":)" + numbers +
          R"(},{"name":"b.js","missing":[]}],"texts":)" + numbers + "}",
      numbers,
      R"({"9":)" + numbers + R"(,"1":"x","nested":{"deeper":)" + numbers + "}}",
  };
  for (const auto& result : results) {
    // Two calls whose parts interleave: each run goes into its own call's answer.
    const auto first = Settle(1, result, 1.0, 64);
    const auto second = Settle(2, result, 1.0, 64);
    ASSERT_FALSE(first.runs.empty()) << result;
    const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
(async () => {
  const calls = [window.keldrane.App.Go(), window.keldrane.App.Go()];
  )js" + ApplyRuns(first) + ApplyRuns(second) + Apply(second) + Apply(first) + R"js(
  const whole = JSON.parse()js" + json(result).dump() + R"js();
  console.log(JSON.stringify([...await Promise.all(calls), whole]));
})();
)js");
    // As the page decodes the whole text, members in the page's own order included.
    const auto printed = Ordered::parse(out, nullptr, false);
    ASSERT_FALSE(printed.is_discarded()) << out;
    EXPECT_EQ(json::parse(printed[2].dump()), json::parse(result)) << result;
    EXPECT_EQ(printed[0], printed[2]) << result;
    EXPECT_EQ(printed[1], printed[2]) << result;
  }
}

TEST_F(RuntimeScriptTest, APartThatCannotBeDecodedRejectsItsCallAlone) {
  auto broken = Settle(1, std::string(R"({"keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})"), 1.0, 8);
  ASSERT_GE(broken.runs.size(), 2u);
  broken.runs[1].elements += ",}";
  auto misplaced = Settle(2, std::string(R"({"keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})"), 1.0, 8);
  misplaced.runs[0].path = R"(["nowhere"])";
  const auto whole = Settle(3, std::string(R"({"keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]})"), 1.0, 8);
  const auto out = RunInNode(MessageChannelScript("t") + "\n" + RuntimeScript({"App.Go"}) + R"js(
(async () => {
  const outcome = (p) => p.then((value) => ({ value }), (error) => ({ error: error.slice(0, 23) }));
  const calls = [window.keldrane.App.Go(), window.keldrane.App.Go(), window.keldrane.App.Go()];
  )js" + ApplyRuns(broken) + ApplyRuns(misplaced) + ApplyRuns(whole) + Apply(broken) + Apply(misplaced) + Apply(whole) +
                             R"js(
  console.log(JSON.stringify(await Promise.all(calls.map(outcome))));
})();
)js");
  EXPECT_EQ(json::parse(out, nullptr, false), json::parse(R"([{"error":"error decoding result: "},
    {"error":"error decoding result: "},{"value":{"keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]}}])")) << out;
}

TEST(Settle, CutsOnlyResultsLongerThanAPiece) {
  const std::string result = R"({"keys":[1,2,3,4,5,6,7,8,9,10]})";
  const auto short_enough = Settle(1, result, 1.0, result.size());
  EXPECT_EQ(short_enough.text, result);
  EXPECT_TRUE(short_enough.runs.empty());
  const auto cut = Settle(1, result, 1.0, 16);
  EXPECT_EQ(cut.text, R"({"keys":[]})");
  EXPECT_FALSE(cut.runs.empty());
  // An error's text is never JSON to cut.
  const auto error = Settle(1, std::unexpected(std::string(R"(["a","b","c","d"])")), std::nullopt, 2);
  EXPECT_EQ(error.text, R"(["a","b","c","d"])");
  EXPECT_TRUE(error.runs.empty());
}

TEST(Settle, CarriesTheTextAsAnArgumentMadeValid) {
  struct Case {
    const char* name;
    std::expected<std::string, std::string> outcome;
    std::optional<double> host_ms;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"result", std::string(R"(["\u2028"])"), 2.0, "window.__keldraneChannel.settle(id, null, text, host);",
       R"(["\u2028"])"},
      {"result_not_run", std::string("null"), std::nullopt, "window.__keldraneChannel.settle(id, null, text, null);", "null"},
      {"error", std::unexpected(std::string("bad \xff byte")), 1.0,
       "window.__keldraneChannel.settle(id, text, null, host);", "bad \xef\xbf\xbd byte"},
      {"error_not_run", std::unexpected(std::string("no")), std::nullopt,
       "window.__keldraneChannel.settle(id, text, null, null);", "no"},
  };
  for (const auto& c : cases) {
    const auto settlement = Settle(7, c.outcome, c.host_ms);
    EXPECT_EQ(settlement.id, 7) << c.name;
    EXPECT_EQ(settlement.body, c.body) << c.name;
    EXPECT_EQ(settlement.text, c.text) << c.name;
    EXPECT_EQ(settlement.host_ms, c.host_ms) << c.name;
  }
}

}  // namespace
}  // namespace shell
