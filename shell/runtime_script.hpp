#pragma once
// The two scripts the shell places at the start of the index page, and the script that
// settles a call on the page.
//
// The message channel posts each call to the host's script message handler with a token
// that only the served index page carries; the runtime publishes every bound method as
// window.keldrane.<Object>.<Method>(...args) returning a promise.
#include <cstdint>
#include <expected>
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

// Resolves call `id` with the result, given as JSON text, or rejects it with the error's
// text. Result text that is not JSON rejects the call rather than breaking the script.
std::string SettleScript(std::int64_t id, const std::expected<std::string, std::string>& outcome);

}  // namespace shell
