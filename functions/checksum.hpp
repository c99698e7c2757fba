#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace functions {

// A checksum of bytes, fast enough to run over every file of a write. It tells contents apart;
// it is no defence against anyone who wants two contents to collide.
std::uint64_t Checksum(std::string_view bytes);

// Bytes as they were seen: enough to tell whether a file still holds them.
struct BytesSeen {
  std::size_t size = 0;
  std::uint64_t checksum = 0;
  bool operator==(const BytesSeen&) const = default;
};

// The size and checksum of `bytes`.
BytesSeen SeenOf(std::string_view bytes);

}  // namespace functions
