#pragma once
#include <string_view>

namespace functions {

// The configuration written at the first start: twelve language codes, tab-indented, no
// line feed after the closing brace.
inline constexpr std::string_view kDefaultConfig =
    "{\n"
    "\t\t\"languages\": [\n"
    "\t\t\t\"en_US\",\n"
    "\t\t\t\"en_GB\",\n"
    "\t\t\t\"en_AU\",\n"
    "\t\t\t\"en_NZ\",\n"
    "\t\t\t\"en_CA\",\n"
    "\t\t\t\"de_DE\",\n"
    "\t\t\t\"es_MX\",\n"
    "\t\t\t\"es_ES\",\n"
    "\t\t\t\"fr_CA\",\n"
    "\t\t\t\"fr_FR\",\n"
    "\t\t\t\"nl_NL\",\n"
    "\t\t\t\"pt_BR\" \n"
    "\t\t],\n"
    "\t\t\"file_tipe\": \"js\"\n"
    "\t\t}";

static_assert(kDefaultConfig.size() == 191);

}  // namespace functions
