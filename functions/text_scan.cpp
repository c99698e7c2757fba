#include "functions/text_scan.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "types/utf8.hpp"

namespace functions {
namespace {

constexpr bool IsStop(unsigned char byte, ControlBytes control) {
  return byte == '\'' || byte == '"' || byte == '\\' || byte == '\n' || byte == '\r' ||
         (control == ControlBytes::kStopRun && byte < 0x20);
}

#ifdef __SSE2__
// The bytes looked at together: most texts end within them, so that the scan of one mostly
// takes a single look.
constexpr unsigned kChunkSize = 32;

// Sixteen bytes as bits, one for each byte that passes a compare; two such as one word.
std::uint32_t Bits(__m128i compared) { return static_cast<std::uint32_t>(_mm_movemask_epi8(compared)); }
std::uint32_t Bits(__m128i low, __m128i high) { return Bits(low) | Bits(high) << 16; }

// Bytes as signed, for the compares SSE2 has.
__m128i Bytes(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

// What a chunk of a run holds, a bit for each byte: the stops, then the parts of UTF-8 sequences.
// Only the bytes from `from` on are counted; those before it were scanned already.
struct Chunk {
  std::uint32_t stops = 0;
  std::uint32_t beyond_ascii = 0;

  Chunk(const char* at, unsigned from, ControlBytes control)
      : low_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
        high_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))),
        keep_(~0u << from) {
    stops = (StopBits(low_, control) | StopBits(high_, control) << 16) & keep_;
    beyond_ascii = Bits(low_, high_) & keep_;
  }

  // The bytes beyond ASCII that are at least `byte` (>= 0x80), by a signed compare.
  std::uint32_t AtLeast(int byte) const {
    const __m128i bound = Bytes(byte - 1);
    return Bits(_mm_cmpgt_epi8(low_, bound), _mm_cmpgt_epi8(high_, bound)) & beyond_ascii;
  }
  // The bytes that start no sequence: C0, C1 (overlong) and F5..FF (past U+10FFFF).
  std::uint32_t NoLead() const { return Bits(NoLead(low_), NoLead(high_)) & beyond_ascii; }
  // The lead bytes that the common case leaves aside: C0, C1, E0, ED and F0..FF.
  std::uint32_t RareLeads() const { return Bits(RareLeads(low_), RareLeads(high_)) & beyond_ascii; }
  std::uint32_t Exactly(int byte) const {
    const __m128i wanted = Bytes(byte);
    return Bits(_mm_cmpeq_epi8(low_, wanted), _mm_cmpeq_epi8(high_, wanted)) & keep_;
  }

 private:
  static __m128i NoLead(__m128i bytes) {
    return _mm_or_si128(_mm_cmpgt_epi8(bytes, Bytes(0xF4)),
                        _mm_or_si128(_mm_cmpeq_epi8(bytes, Bytes(0xC0)), _mm_cmpeq_epi8(bytes, Bytes(0xC1))));
  }
  static __m128i RareLeads(__m128i bytes) {
    // Signed, F0..FF are -16..-1; C0 and C1 differ in their last bit alone.
    const __m128i c0_c1 = _mm_cmpeq_epi8(_mm_or_si128(bytes, Bytes(0x01)), Bytes(0xC1));
    const __m128i e0_ed = _mm_or_si128(_mm_cmpeq_epi8(bytes, Bytes(0xE0)), _mm_cmpeq_epi8(bytes, Bytes(0xED)));
    return _mm_or_si128(_mm_cmpgt_epi8(bytes, Bytes(0xEF)), _mm_or_si128(c0_c1, e0_ed));
  }
  static std::uint32_t StopBits(__m128i bytes, ControlBytes control) {
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, Bytes('\'')), _mm_cmpeq_epi8(bytes, Bytes('"'))),
                                _mm_or_si128(_mm_cmpeq_epi8(bytes, Bytes('\\')),
                                             _mm_or_si128(_mm_cmpeq_epi8(bytes, Bytes('\n')), _mm_cmpeq_epi8(bytes, Bytes('\r')))));
    if (control == ControlBytes::kStopRun) {
      const __m128i control_max = Bytes(0x1F);
      stop = _mm_or_si128(stop, _mm_cmpeq_epi8(_mm_max_epu8(bytes, control_max), control_max));
    }
    return Bits(stop);
  }
  __m128i low_;
  __m128i high_;
  std::uint32_t keep_;
};

// Where the scan of a chunk with bytes beyond ASCII goes on: the bit of its stop, or of the
// first sequence that runs past its end (scanned again with the next chunk), or kChunkSize.
// kMalformed when a byte up to there is no part of a well-formed sequence.
constexpr unsigned kMalformed = kChunkSize + 1;
unsigned WellFormedUpTo(const Chunk& chunk) {
  // The Unicode table of well-formed sequences by the lead byte's range: C2..DF takes one
  // continuation (80..BF), E0..EF two, F0..F4 three; C0, C1 and F5..FF start none. The second
  // byte is narrower after E0 (A0..BF, no overlong), ED (80..9F, no surrogate), F0 (90..BF)
  // and F4 (80..8F, nothing past U+10FFFF).
  const std::uint32_t from_c0 = chunk.AtLeast(0xC0);
  const std::uint32_t from_e0 = chunk.AtLeast(0xE0);
  const std::uint32_t continuations = chunk.beyond_ascii & ~from_c0;
  // Most scripts' characters are of two bytes, or of three with a lead from E1 to EF but ED: a
  // closer look only where a lead of four bytes, one that starts none or one with a narrower
  // second byte stands.
  const std::uint32_t rare_leads = chunk.RareLeads();
  std::uint32_t from_f0 = 0;
  std::uint32_t faults = 0;
  if (rare_leads != 0) {
    from_f0 = chunk.AtLeast(0xF0);
    const std::uint32_t from_a0 = chunk.AtLeast(0xA0);
    const std::uint32_t from_90 = chunk.AtLeast(0x90);
    faults = chunk.NoLead() | ((chunk.Exactly(0xE0) << 1) & ~from_a0) | ((chunk.Exactly(0xED) << 1) & from_a0) |
             ((chunk.Exactly(0xF0) << 1) & ~from_90) | ((chunk.Exactly(0xF4) << 1) & from_90);
  }
  // A byte that starts none is a fault of its own, whatever it is counted as here.
  const std::uint32_t expected = (from_c0 << 1) | (from_e0 << 2) | (from_f0 << 3);
  faults |= expected ^ continuations;
  // Up to and with the stop, which is no continuation: a sequence it cuts short shows.
  const std::uint32_t past_end = (from_c0 & 0x80000000u) | (from_e0 & 0xC0000000u) | (from_f0 & 0xE0000000u);
  unsigned end = kChunkSize;
  if (chunk.stops != 0) {
    end = static_cast<unsigned>(std::countr_zero(chunk.stops));
  } else if (past_end != 0) {
    // Its lead is no continuation either, so that a sequence before it that runs into it shows.
    end = static_cast<unsigned>(std::countr_zero(past_end));
  }
  const std::uint32_t looked_at = static_cast<std::uint32_t>((std::uint64_t{2} << end) - 1);
  return (faults & looked_at) == 0 ? end : kMalformed;
}
#endif

}  // namespace

std::size_t PlainRunEndByteByByte(std::string_view text, std::size_t at, ControlBytes control) {
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (IsStop(byte, control)) return at;
      ++at;
      continue;
    }
    // A stop is ASCII, so no well-formed sequence runs past it.
    const std::size_t length = types::Utf8SequenceLength(text, at);
    if (length == 0) return kNoPlainRunEnd;
    at += length;
  }
  return kNoPlainRunEnd;
}

std::size_t PlainRunEnd(std::string_view text, std::size_t at, ControlBytes control) {
#ifdef __SSE2__
  if (text.size() >= kChunkSize) {
    while (at < text.size()) {
      // The last chunk of the text is read whole, and looked at from where the scan stands.
      const std::size_t base = std::min(at, text.size() - kChunkSize);
      const Chunk chunk(text.data() + base, static_cast<unsigned>(at - base), control);
      unsigned end = kChunkSize;
      if (chunk.beyond_ascii == 0) {
        if (chunk.stops != 0) return base + static_cast<std::size_t>(std::countr_zero(chunk.stops));
      } else {
        end = WellFormedUpTo(chunk);
        if (end == kMalformed) return kNoPlainRunEnd;
        if (chunk.stops != 0) return base + end;
      }
      at = base + end;
      if (base + kChunkSize == text.size()) break;
    }
    return kNoPlainRunEnd;
  }
#endif
  return PlainRunEndByteByByte(text, at, control);
}

}  // namespace functions
