// The bound calls' codec: the message the page's channel sends, the argument list inside it,
// and the settlement that goes back.
#include <nlohmann/json.hpp>

#include "fuzz/check.hpp"
#include "shell/binding.hpp"
#include "shell/runtime_script.hpp"
#include "types/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t arity = data[0] % 4;
  const auto text = fuzz::Text(data + 1, size - 1);

  // As an argument list: the texts a method receives, or the rejection the page sees.
  const auto args = shell::DecodeArguments("App.Fuzz", arity, text);
  if (args) {
    FUZZ_CHECK(args->size() == arity);
    for (const auto& arg : *args) FUZZ_CHECK(types::ToValidUtf8(arg) == arg);
    // The texts, sent again as the channel sends them, arrive as they are.
    FUZZ_CHECK(shell::DecodeArguments("App.Fuzz", arity, nlohmann::json(*args).dump()) == args);
  } else {
    FUZZ_CHECK(args.error().starts_with("error parsing arguments: "));
  }

  // As a whole message: a call, or dropped; a call carries what it was sent with.
  const auto call = shell::DecodeMessage(text, "t0k");
  if (call) {
    const std::string again =
        nlohmann::json{{"token", "t0k"}, {"id", call->id}, {"method", call->method}, {"args", call->args}}.dump();
    const auto twice = shell::DecodeMessage(again, "t0k");
    FUZZ_CHECK(twice && twice->id == call->id && twice->method == call->method && twice->args == call->args);
  }

  // As a method's answer: what goes to the view is well-formed UTF-8 without NUL, either way.
  for (bool resolved : {true, false}) {
    const auto settlement = shell::Settle(7, resolved ? std::expected<std::string, std::string>(std::string(text))
                                                      : std::unexpected(std::string(text)),
                                          1.0);
    FUZZ_CHECK(types::ToValidUtf8(settlement.text) == settlement.text);
    FUZZ_CHECK(settlement.text.find('\0') == std::string::npos);
  }
  return 0;
}
