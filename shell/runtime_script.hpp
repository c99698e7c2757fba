#pragma once
// The scripts that carry calls from the page to the host, and how the host settles a call on
// the page.
//
// The host's script message handler exists only in a script world of the shell's own, and
// only the relay script runs there: in the top frame, and only while it shows our origin. So
// no other frame, and no script of the page's own world, can post to the host directly.
// The page reaches the relay through the message channel, which the page server places at the
// start of the index page with the runtime: it hands each call, with a token that only the
// served index page carries, to the relay as a DOM event of the top document. The runtime
// publishes every bound method as window.keldrane.<Object>.<Method>(...args) returning a
// promise.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/answer_parts.hpp"

namespace shell {

// Name under which the host registers its script message handler, and the script world it
// is registered in.
inline constexpr std::string_view kMessageHandler = "keldrane";
inline constexpr std::string_view kScriptWorld = "keldrane";

// The event by which the channel hands a call's message to the relay.
inline constexpr std::string_view kCallEvent = "keldrane:call";

// Runs in the shell's script world of the top frame, from the start of each of our
// documents: passes each call message on to the host's handler. `post` is the backend's own
// part, script that evaluates, once, to a function taking the message text to the host (for
// a view with named message handlers, one that calls the handler's postMessage).
std::string RelayScript(std::string_view post);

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
//
// A result longer than a piece travels in parts: first each of `runs`, by running
// kRunBody as a function of `id`, `path` and `text` (the run's path and elements), each in a
// task of its own, then the settlement, whose `text` is the skeleton the runs go back into.
struct Settlement {
  std::string body;
  std::int64_t id = 0;
  std::string text;                // the result's JSON text, or the error's text; valid UTF-8, no NUL
  std::optional<double> host_ms;   // how long the method ran, when it ran
  std::vector<ArrayRun> runs;      // the parts that go before it, in order
};

inline constexpr std::string_view kRunBody = "window.__keldraneChannel.part(id, path, text);";

// About what the page decodes in one task for a large result: some tens of milliseconds at most.
// Smaller parts cost a round trip each between the app and the page, which a busy machine
// stretches more than it stretches the decoding.
inline constexpr std::size_t kAnswerPieceBytes = 1024 * 1024;

// Resolves call `id` with the result, given as JSON text, or rejects it with the error's
// text. Result text that is not JSON rejects the call with "error decoding result: ...".
// Resolved calls whose method ran leave two User Timing measures on the page:
// "keldrane:host <Method>", the host's time, ending when the result arrived, and
// "keldrane:transfer <Method>", the rest of the time from the call to the decoded result.
Settlement Settle(std::int64_t id, std::expected<std::string, std::string> outcome, std::optional<double> host_ms,
                  std::size_t piece_bytes = kAnswerPieceBytes);

}  // namespace shell
