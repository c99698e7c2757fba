#include "shell/runtime_script.hpp"

#include <random>

#include <nlohmann/json.hpp>

namespace shell {

namespace {

// A JSON text is also a script literal; bytes that are not UTF-8 become U+FFFD.
std::string Literal(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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

std::string MessageChannelScript(std::string_view token) {
  // Kept off the page's enumerable globals and frozen, so page code cannot swap it out
  // under the runtime.
  return R"js((() => {
  const token = )js" + Literal(std::string(token)) + R"js(;
  const handler = )js" + Literal(std::string(kMessageHandler)) + R"js(;
  const pending = new Map();
  let next = 0;
  const channel = Object.freeze({
    call(method, args) {
      return new Promise((resolve, reject) => {
        const id = ++next;
        pending.set(id, { resolve, reject });
        try {
          window.webkit.messageHandlers[handler].postMessage(JSON.stringify({ token, id, method, args }));
        } catch (error) {
          pending.delete(id);
          reject(String(error));
        }
      });
    },
    settle(id, error, resultText) {
      const entry = pending.get(id);
      if (entry === undefined) return;
      pending.delete(id);
      if (error !== null) {
        entry.reject(error);
        return;
      }
      try {
        entry.resolve(JSON.parse(resultText));
      } catch (parseError) {
        entry.reject("error decoding result: " + String(parseError));
      }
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

std::string SettleScript(std::int64_t id, const std::expected<std::string, std::string>& outcome) {
  // The result travels as a string and is parsed on the page, so text that is not JSON
  // cannot break out of the call.
  const auto error = outcome ? std::string("null") : Literal(outcome.error());
  const auto result = outcome ? Literal(*outcome) : std::string("null");
  return "window.__keldraneChannel.settle(" + std::to_string(id) + ", " + error + ", " + result + ");";
}

}  // namespace shell
