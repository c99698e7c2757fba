#include "functions/checksum.hpp"

#include <cstring>

namespace functions {

std::uint64_t Checksum(std::string_view bytes) {
  // Eight bytes a step, each mixed in by a multiply; the length last, so that contents that
  // differ only by trailing zero bytes differ here too.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = 0xCBF29CE484222325ull;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  std::uint64_t tail = 0;
  if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  hash = (hash ^ tail) * kMultiplier;
  hash = (hash ^ bytes.size()) * kMultiplier;
  return hash ^ (hash >> 32);
}

BytesSeen SeenOf(std::string_view bytes) { return BytesSeen{bytes.size(), Checksum(bytes)}; }

}  // namespace functions
