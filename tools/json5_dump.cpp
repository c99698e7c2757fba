// Reads JSON5 texts and prints what the host's reader makes of each, one line per text, in a
// form that a script can build from the page's JSON5 library too:
//   accept <value> <display>      reject <line>:<column> <message>
// <value>: n, t, f; d + the 16 hex digits of the number's IEEE bits (one NaN); s + the count
// of UTF-16 code units, ':' and their hex; [a,b]; {key:value,...} in member order.
// <display>: DisplayText's bytes in hex.
// Each member's value span is read again on its own; a span that reads differently prints
// `span <key path>` instead, since an edit in place would then go wrong. The quick member list
// (ReadMembers) is held against the whole tree too; where they differ it prints `members ...`.
// Usage: json5_dump < text          json5_dump --batch < frames ("<length>\n<bytes>" each)
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "functions/json5.hpp"
#include "functions/json5_utf8.hpp"

namespace json5 = functions::json5;

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

void EncodeString(std::string& out, std::string_view text) {
  std::string units;
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const json5::CodePoint cp = json5::DecodeStringAt(text, at);
    if (cp.value >= 0x10000) {
      AppendHex(units, 0xD800 + ((cp.value - 0x10000) >> 10), 4);
      AppendHex(units, 0xDC00 + ((cp.value - 0x10000) & 0x3FF), 4);
      count += 2;
    } else {
      AppendHex(units, cp.value, 4);
      count += 1;
    }
    at += cp.length;
  }
  out += 's' + std::to_string(count) + ':' + units;
}

void Encode(std::string& out, const json5::Value& value) {
  struct Encoder {
    std::string& out;
    void operator()(json5::Null) const { out += 'n'; }
    void operator()(bool b) const { out += b ? 't' : 'f'; }
    void operator()(double number) const {
      out += 'd';
      AppendHex(out, std::isnan(number) ? 0x7FF8000000000000 : std::bit_cast<std::uint64_t>(number), 16);
    }
    void operator()(const std::string& text) const { EncodeString(out, text); }
    void operator()(const json5::Array& items) const {
      out += '[';
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        Encode(out, items[i]);
      }
      out += ']';
    }
    void operator()(const json5::Object& members) const {
      out += '{';
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        EncodeString(out, members[i].key);
        out += ':';
        Encode(out, members[i].value);
      }
      out += '}';
    }
  };
  std::visit(Encoder{out}, value.data);
}

std::string Encoded(const json5::Value& value) {
  std::string out;
  Encode(out, value);
  return out;
}

// The first member, depth first, whose span does not read as its value; empty when none.
std::string BadSpan(std::string_view text, const json5::Value& value) {
  if (const auto* items = std::get_if<json5::Array>(&value.data)) {
    for (const auto& item : *items) {
      if (auto bad = BadSpan(text, item); !bad.empty()) return bad;
    }
  } else if (const auto* members = std::get_if<json5::Object>(&value.data)) {
    for (const auto& member : *members) {
      const auto again = json5::Parse(text.substr(member.value_begin, member.value_end - member.value_begin));
      if (!again || Encoded(*again) != Encoded(member.value)) return member.key;
      if (auto bad = BadSpan(text, member.value); !bad.empty()) return member.key + "/" + bad;
    }
  }
  return {};
}

// Where the quick member list (ReadMembers) differs from the whole tree; empty when nowhere.
std::string MembersDiffer(std::string_view text, const std::expected<json5::Value, json5::Fault>& value) {
  const auto members = json5::ReadMembers(text);
  if (!value || !members) {
    if (value.has_value() != members.has_value()) return "verdict";
    return value.error().Text() == members.error().Text() ? "" : "fault";
  }
  const auto again = json5::Parse(text.substr(members->value_begin));
  if (!again || Encoded(*again) != Encoded(*value)) return "value_begin";
  const auto* object = std::get_if<json5::Object>(&value->data);
  if ((object != nullptr) != members->is_object) return "is_object";
  if (object == nullptr) return members->members.empty() ? "" : "members of no object";
  if (object->size() != members->members.size()) return "member count";
  for (std::size_t i = 0; i < object->size(); ++i) {
    const json5::Member& member = (*object)[i];
    const json5::MemberView& view = members->members[i];
    const auto* string = std::get_if<std::string>(&member.value.data);
    if (view.key != member.key || view.value_begin != member.value_begin || view.value_end != member.value_end ||
        view.is_string != (string != nullptr) || (string != nullptr && view.text != *string) ||
        json5::DisplayText(view, text) != json5::DisplayText(member.value)) {
      return "member " + member.key;
    }
  }
  return "";
}

std::string Describe(std::string_view text) {
  const auto value = json5::Parse(text);
  if (auto differ = MembersDiffer(text, value); !differ.empty()) return "members " + differ;
  if (!value) {
    return "reject " + std::to_string(value.error().line) + ":" + std::to_string(value.error().column) + " " +
           value.error().message;
  }
  if (auto bad = BadSpan(text, *value); !bad.empty()) return "span " + bad;
  std::string line = "accept " + Encoded(*value) + " ";
  for (const char c : json5::DisplayText(*value)) AppendHex(line, static_cast<unsigned char>(c), 2);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::string out;
  if (argc > 1 && std::string_view(argv[1]) == "--batch") {
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t newline = input.find('\n', at);
      if (newline == std::string::npos) return 2;
      const std::size_t length = std::stoul(input.substr(at, newline - at));
      if (newline + 1 + length > input.size()) return 2;
      for (const char c : Describe(std::string_view(input).substr(newline + 1, length))) {
        out += c == '\n' ? ' ' : c;
      }
      out += '\n';
      at = newline + 1 + length;
    }
  } else {
    out = Describe(input) + '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
