#include "types/json_string.hpp"

#include <cstdint>
#include <cstring>

#include "types/utf8.hpp"

namespace types {
namespace {

constexpr char kHex[] = "0123456789abcdef";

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

void AppendUnicodeEscape(std::string& out, char16_t unit) {
  const char escape[] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                         kHex[unit & 0xF]};
  out.append(escape, sizeof escape);
}

// The escape for an ASCII byte that cannot go out as it is.
void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: AppendUnicodeEscape(out, byte);
  }
}

// Bytes that go out unchanged (plain ASCII and well-formed sequences) are copied in runs, so
// text with a sprinkling of accents costs little more than plain ASCII.
void AppendString(std::string& out, std::string_view bytes, bool surrogates_as_escapes) {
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
    } else if (const char16_t unit = surrogates_as_escapes ? LoneSurrogateAt(bytes, at) : 0; unit != 0) {
      AppendUnicodeEscape(out, unit);
      at += 2;
    } else {
      out.append(kReplacementCharacter);
    }
    copied = ++at;
  }
  out.append(data + copied, bytes.size() - copied);
  out.push_back('"');
}

}  // namespace

char16_t LoneSurrogateAt(std::string_view bytes, std::size_t at) {
  if (bytes.size() - at < 3) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  if (byte(0) != 0xED || byte(1) < 0xA0 || byte(1) > 0xBF || (byte(2) & 0xC0) != 0x80) return 0;
  return static_cast<char16_t>(0xD000 | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
}

void AppendJsonString(std::string& out, std::string_view bytes) { AppendString(out, bytes, false); }

void AppendDecodedJsonString(std::string& out, std::string_view text) { AppendString(out, text, true); }

}  // namespace types
