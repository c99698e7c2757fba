// A stand-in application for the smoke tests: the real shell with a page and bound methods
// of its own, which report what the page sees on standard output, one line each.
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/shell.hpp"

namespace {

// Script and style come from files of their own: the page's security policy runs no inline
// script but the shell's, and applies no inline style.
constexpr std::string_view kIndex = R"html(<!DOCTYPE html>
<html>
  <head><title>Probe</title><link rel="stylesheet" href="/probe.css"><script src="/probe.js" defer></script></head>
  <body>
    <input id="field" autofocus>
  </body>
</html>
)html";

constexpr std::string_view kStyle = "body { background: #1b2636; color: white; }\n";

constexpr std::string_view kScript = R"js(
const report = (line) => window.keldrane.Probe.Report(String(line));
const rejection = (promise) => promise.then(() => "resolved", (error) => "rejected: " + error);
document.getElementById("field").addEventListener("input", (e) => report("typed: " + e.target.value));
(async () => {
  await report("loaded " + location.href);
  // The security policy: no script but ours runs, and the host's handler is out of the page's
  // own reach; calls go through the shell's relay.
  const injected = document.createElement("script");
  injected.textContent = "window.injectedRan = true;";
  document.head.append(injected);
  let evaluated = false;
  try { evaluated = eval("true"); } catch {}
  const handlers = window.webkit && window.webkit.messageHandlers;
  await report("policy: injected script " + (window.injectedRan ? "ran" : "blocked") + ", eval " +
    (evaluated ? "ran" : "blocked") + ", handler " + (handlers && handlers.keldrane ? "in reach" : "out of reach"));
  // Calls that break the rules are rejected before any method runs.
  for (const bad of [[], [42], ["a", "b"], ["\ud800"]]) {
    await report(await rejection(window.keldrane.Probe.Report(...bad)));
  }
  let deep = "x";
  for (let i = 0; i < 100; ++i) deep = [deep];
  await report(await rejection(window.keldrane.Probe.Report(deep)));
  // Each call runs at once on its own task and settles when it finishes: while Hold
  // waits for Release, another call comes back first.
  const order = [];
  const held = window.keldrane.Probe.Hold().then(() => order.push("hold"));
  await window.keldrane.Probe.Mode().then(() => order.push("other"));
  await window.keldrane.Probe.Release();
  await held;
  await report("order " + order.join(","));
  // A large result with every kind of character arrives whole, and leaves its measures.
  const big = await window.keldrane.Probe.Big();
  const expected = "\"\\\n\u2028\u0001é😀<\/script>".repeat(200000);
  const measured = ["host", "transfer"].filter(
    (kind) => performance.getEntriesByName("keldrane:" + kind + " Big").length === 1);
  await report("big " + (big.length === 1 && big[0] === expected ? "intact" : "damaged") +
    ", measured " + measured.join(","));
  // The router's history moves stay in our origin, and the bridge keeps working there.
  history.pushState({}, "", "/add-translation/x");
  await report("pushed " + location.href);
  history.back();
  await new Promise((resolve) => addEventListener("popstate", resolve, { once: true }));
  await report("back " + location.href);
  if ((await window.keldrane.Probe.Mode()) === "dialog") {
    const answer = await window.keldrane.Probe.Ask("Probe question", "Press a key");
    await report("answer: " + JSON.stringify(answer));
  } else {
    // Refused: the page, and its bridge, stay where they are.
    location.href = "http://example.invalid/elsewhere";
  }
})();
)js";

std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

const shell::PageFile kPages[] = {
    {"probe/index.html", Bytes(kIndex)}, {"probe/probe.css", Bytes(kStyle)}, {"probe/probe.js", Bytes(kScript)}};

std::atomic<shell::Context*> context{nullptr};
std::atomic<bool> released{false};
std::mutex output;

void Print(const std::string& line) {
  std::lock_guard lock(output);
  std::cout << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  // What the page does after its checks: "dialog" asks a question, anything else waits.
  // "no-pages" starts without a page tree, which must not get as far as a window.
  const std::string mode = argc > 1 ? argv[1] : "";
  shell::Settings settings{
      .title = "Keldrane",
      .width = 800,
      .height = 600,
      .maximised = false,
      .background = {27, 38, 54, 255},
      .pages = mode == "no-pages" ? shell::PageTree{} : shell::PageTree{kPages},
      .on_startup =
          [](shell::Context* started) {
            context.store(started);
            context.notify_all();
          },
      .bind = {{"Probe",
                {{"Report", 1,
                  [](const std::vector<std::string>& args) -> std::expected<std::string, std::string> {
                    Print(args[0]);
                    return "null";
                  }},
                 {"Hold", 0,
                  [](const std::vector<std::string>&) -> std::expected<std::string, std::string> {
                    released.wait(false);
                    return "null";
                  }},
                 {"Big", 0,
                  [](const std::vector<std::string>&) -> std::expected<std::string, std::string> {
                    std::string piece = "\"\\\n\u2028\x01\u00e9\U0001F600</script>";
                    std::string text;
                    for (int i = 0; i < 200000; ++i) text += piece;
                    return nlohmann::json::array({text}).dump();
                  }},
                 {"Release", 0,
                  [](const std::vector<std::string>&) -> std::expected<std::string, std::string> {
                    released.store(true);
                    released.notify_all();
                    return "null";
                  }},
                 {"Mode", 0,
                  [&mode](const std::vector<std::string>&) -> std::expected<std::string, std::string> {
                    return nlohmann::json(mode).dump();
                  }},
                 {"Ask", 2,
                  [](const std::vector<std::string>& args) -> std::expected<std::string, std::string> {
                    context.wait(nullptr);
                    auto answer = shell::MessageDialog(
                        context.load(), {.title = args[0], .message = args[1], .buttons = {"YES", "NO"},
                                         .default_button = "YES", .cancel_button = ""});
                    if (!answer) return std::unexpected(answer.error());
                    return nlohmann::json(*answer).dump();
                  }}}}},
  };
  if (auto ran = shell::Run(settings); !ran) {
    std::cerr << "Error: " << ran.error() << "\n";
    return 1;
  }
  return 0;
}
