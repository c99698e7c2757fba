#pragma once
// The two scripts the shell places at the start of the index page, and how the host settles
// a call on the page.
//
// The message channel posts each call to the host's script message handler with a token
// that only the served index page carries; the runtime publishes every bound method as
// window.keldrane.<Object>.<Method>(...args) returning a promise.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Name under which the host registers its script message handler.
inline constexpr std::string_view kMessageHandler = "keldrane";

// A fresh, unguessable token for one run (32 hex digits).
std::string NewToken();

std::string MessageChannelScript(std::string_view token);

// `full_names` are "Object.Method" names, each part a script identifier.
std::string RuntimeScript(const std::vector<std::string>& full_names);

// Settling call `id`: the host runs `body` on the page as a function whose parameters are
// `id` (a number), `text` (a string) and, when the method ran, `host` (a number). The texts
// travel as arguments and never inside script source: nothing in them can break out of the
// call, and a result of tens of megabytes costs no escaping on the host and no script parse
// on the page, only the page's JSON.parse.
struct Settlement {
  std::string body;
  std::int64_t id = 0;
  std::string text;                // the result's JSON text, or the error's text; valid UTF-8, no NUL
  std::optional<double> host_ms;   // how long the method ran, when it ran
};

// Resolves call `id` with the result, given as JSON text, or rejects it with the error's
// text. Result text that is not JSON rejects the call with "error decoding result: ...".
// Resolved calls whose method ran leave two User Timing measures on the page:
// "keldrane:host <Method>", the host's time, ending when the result arrived, and
// "keldrane:transfer <Method>", the rest of the time from the call to the decoded result.
Settlement Settle(std::int64_t id, std::expected<std::string, std::string> outcome, std::optional<double> host_ms);

}  // namespace shell
