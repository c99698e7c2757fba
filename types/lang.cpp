#include "types/lang.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "types/utf8.hpp"

namespace types {
namespace {

constexpr std::uint64_t Repeat(unsigned char byte) { return 0x0101010101010101ULL * byte; }

// True when one of the eight bytes in `word` needs more than a copy: a non-ASCII byte (it
// must be checked as UTF-8), a control character, a quote or a backslash.
bool NeedsCare(std::uint64_t word) {
  constexpr std::uint64_t kHigh = Repeat(0x80);
  const auto has_zero = [](std::uint64_t x) { return (x - Repeat(0x01)) & ~x & kHigh; };
  const std::uint64_t below_space = (word - Repeat(0x20)) & ~word & kHigh;
  return ((word & kHigh) | below_space | has_zero(word ^ Repeat('"')) | has_zero(word ^ Repeat('\\'))) != 0;
}

bool IsPlain(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

// Where the run of bytes that go out unchanged and need no UTF-8 check, starting at `at`, ends.
std::size_t PlainRunEnd(std::string_view bytes, std::size_t at) {
  const char* data = bytes.data();
  while (bytes.size() - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data + at, sizeof word);
    if (NeedsCare(word)) break;
    at += 8;
  }
  while (at < bytes.size() && IsPlain(static_cast<unsigned char>(data[at]))) ++at;
  return at;
}

// The escape for an ASCII byte that cannot go out as it is, in the forms the JSON library
// the page's records were first written with produces, so the text stays byte for byte the same.
void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
      out.append(escape, sizeof escape);
    }
  }
}

// Bytes that go out unchanged (plain ASCII and well-formed sequences) are copied in runs, so
// text with a sprinkling of accents costs little more than plain ASCII.
void AppendString(std::string& out, std::string_view bytes) {
  out.push_back('"');
  const char* data = bytes.data();
  std::size_t copied = 0;  // bytes before this are already in `out`
  std::size_t at = 0;
  while (true) {
    at = PlainRunEnd(bytes, at);
    if (at == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(bytes, at);
      if (length != 0) {
        at += length;
        continue;
      }
    }
    out.append(data + copied, at - copied);
    if (byte < 0x80) {
      AppendEscape(out, byte);
    } else {
      out.append(kReplacementCharacter);
    }
    copied = ++at;
  }
  out.append(data + copied, bytes.size() - copied);
  out.push_back('"');
}

}  // namespace

std::string ToJsonText(const std::vector<Lang>& langs) {
  if (langs.empty()) return "null";
  constexpr std::string_view kName = "{\"FileName\":";
  constexpr std::string_view kContent = ",\"FileContent\":";
  std::size_t size = 2;
  for (const Lang& lang : langs) {
    size += kName.size() + kContent.size() + 6 + lang.FileName.size() + lang.FileContent.size();
  }
  std::string out;
  // Line ends are the common escape; a little room keeps them from forcing a regrowth.
  out.reserve(size + size / 32);
  out.push_back('[');
  for (const Lang& lang : langs) {
    if (&lang != &langs.front()) out.push_back(',');
    out.append(kName);
    AppendString(out, lang.FileName);
    out.append(kContent);
    AppendString(out, lang.FileContent);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace types
