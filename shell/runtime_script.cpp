#include "shell/runtime_script.hpp"

#include <random>

#include <nlohmann/json.hpp>

#include "shell/answer_parts.hpp"
#include "shell/origin.hpp"
#include "shell/result_text.hpp"
#include "types/utf8.hpp"

namespace shell {

namespace {

// A JSON text is also a script literal.
std::string Literal(const nlohmann::json& value) { return JsonText(value); }

}  // namespace

std::string NewToken() {
  std::random_device device;  // the kernel's generator: the token must not be predictable
  std::string token;
  constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    auto word = device();
    for (int nibble = 0; nibble < 8; ++nibble, word >>= 4) token.push_back(kHex[word & 0xf]);
  }
  return token;
}

std::string RelayScript(std::string_view post) {
  // The host's own origin only; the view's navigation rules keep the top frame there anyway.
  return R"js((() => {
  if (location.protocol !== )js" + Literal(std::string(kScheme) + ":") + R"js( || location.host !== )js" +
         Literal(std::string(kHost)) + R"js() return;
  const post = ()js" + std::string(post) + R"js();
  document.addEventListener()js" + Literal(std::string(kCallEvent)) + R"js(, (event) => {
    if (typeof event.detail !== "string") return;
    // Taken: the channel learns that the message is on its way.
    event.preventDefault();
    event.stopImmediatePropagation();
    post(event.detail);
  }, true);
})();)js";
}

std::string MessageChannelScript(std::string_view token) {
  // Kept off the page's enumerable globals and frozen, so page code cannot swap it out
  // under the runtime; what it uses is taken before page code runs.
  return R"js((() => {
  const token = )js" + Literal(std::string(token)) + R"js(;
  const callEvent = )js" + Literal(std::string(kCallEvent)) + R"js(;
  const CallEvent = CustomEvent;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const top = document;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const isArray = Array.isArray;
  const later = setTimeout;
  const pending = new Map();
  let next = 0;
  const clock = typeof performance === "object" && performance !== null ? performance : null;
  const now = () => (clock !== null ? clock.now() : 0);
  // For the benchmark: where a call's time went, on the host and on the way back.
  const record = (entry, arrived, host) => {
    if (clock === null || typeof host !== "number") return;
    const decoded = now();
    const method = entry.method.slice(entry.method.indexOf(".") + 1);
    try {
      clock.measure("keldrane:host " + method, { start: Math.max(0, arrived - host), duration: host });
      clock.measure("keldrane:transfer " + method,
        { start: entry.start, duration: Math.max(0, decoded - entry.start - host) });
    } catch {
      // A timeline the page has replaced or that refuses the entry must not fail the call.
    }
  };
  const channel = Object.freeze({
    call(method, args) {
      return new Promise((resolve, reject) => {
        const id = ++next;
        pending.set(id, { resolve, reject, method, start: now() });
        try {
          // The arguments travel as text of their own: whatever page code passed, the host can
          // still read the call around them and answer it.
          const message = stringify({ token, id, method, args: stringify(args) });
          const event = new CallEvent(callEvent, { detail: message, cancelable: true });
          if (dispatch.call(top, event)) throw new Error("the host is out of reach from this frame");
        } catch (error) {
          pending.delete(id);
          reject(String(error));
        }
      });
    },
    // One run of a large answer's elements, decoded in a task of its own rather than all of
    // them at once with the rest of the answer; the host may send the next run meanwhile.
    part(id, path, elementsText) {
      const entry = pending.get(id);
      if (entry === undefined) return;
      if (entry.runs === undefined) entry.runs = [];
      const runs = entry.runs;
      later(() => {
        if (entry.fault !== undefined) return;
        try {
          runs.push([parse(path), parse("[" + elementsText + "]")]);
        } catch (parseError) {
          entry.fault = parseError;
        }
      }, 0);
    },
    settle(id, error, resultText, host) {
      const arrived = now();
      const entry = pending.get(id);
      if (entry === undefined) return;
      pending.delete(id);
      if (error !== null) {
        entry.reject(error);
        return;
      }
      const finish = () => {
        let value;
        try {
          if (entry.fault !== undefined) throw entry.fault;
          value = parse(resultText);
          // The runs of a large answer back in the arrays they were cut from.
          for (const [path, elements] of entry.runs ?? []) {
            let target = value;
            for (const key of path) target = target !== null && typeof target === "object" ? target[key] : undefined;
            if (!isArray(target)) throw new Error("a part of the answer has no array to go into");
            for (let i = 0; i < elements.length; i++) target[target.length] = elements[i];
          }
        } catch (parseError) {
          entry.reject("error decoding result: " + String(parseError));
          return;
        }
        record(entry, arrived, host);
        entry.resolve(value);
      };
      // After the tasks that decode its runs, which run in the order they were queued.
      if (entry.runs === undefined) finish();
      else later(finish, 0);
    },
  });
  Object.defineProperty(window, "__keldraneChannel", { value: channel });
})();)js";
}

std::string RuntimeScript(const std::vector<std::string>& full_names) {
  return R"js((() => {
  const channel = window.__keldraneChannel;
  const root = {};
  for (const name of )js" + Literal(full_names) + R"js() {
    const [object, method] = name.split(".");
    root[object] = root[object] || {};
    root[object][method] = (...args) => channel.call(name, args);
  }
  for (const object of Object.values(root)) Object.freeze(object);
  Object.defineProperty(window, "keldrane", { value: Object.freeze(root), enumerable: true });
})();)js";
}

Settlement Settle(std::int64_t id, std::expected<std::string, std::string> outcome, std::optional<double> host_ms,
                  std::size_t piece_bytes) {
  const std::string host = host_ms ? "host" : "null";
  Settlement settlement{
      .body = outcome ? "window.__keldraneChannel.settle(id, null, text, " + host + ");"
                      : "window.__keldraneChannel.settle(id, text, null, " + host + ");",
      .id = id,
      .text = outcome ? std::move(*outcome) : std::move(outcome.error()),
      .host_ms = host_ms,
      .runs = {},
  };
  types::MakeValidText(settlement.text);
  if (outcome && settlement.text.size() > piece_bytes) {
    auto parts = CutLargeArrays(settlement.text, piece_bytes);
    settlement.text = std::move(parts.skeleton);
    settlement.runs = std::move(parts.runs);
  }
  return settlement;
}

}  // namespace shell
