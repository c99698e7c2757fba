#include "functions/values_digest.hpp"

#include "functions/checksum.hpp"

namespace functions {

LeafSink::Next ValuesDigestSink::Object(std::string_view key) {
  marks_.push_back(path_.size());
  AppendPathSegment(path_, key);
  digest_.Add(path_, ValueKind::kObject, {});
  return Next::kDescend;
}

void ValuesDigestSink::Leave() {
  path_.resize(marks_.back());
  marks_.pop_back();
}

LeafSink::Next ValuesDigestSink::Text(std::string_view key, std::string_view text) {
  const std::size_t mark = path_.size();
  AppendPathSegment(path_, key);
  digest_.Add(path_, ValueKind::kText, text);
  path_.resize(mark);
  return Next::kDescend;
}

std::string ShownValue(ValueKind kind, std::string_view text) {
  std::string shown(1, static_cast<char>('0' + static_cast<int>(kind)));
  if (kind != ValueKind::kObject) shown.append(":").append(text);
  return shown;
}

std::uint64_t ValuesDigest::Of(std::string_view path, ValueKind kind, std::string_view text) {
  std::uint64_t digest = (Checksum(path) ^ static_cast<std::uint64_t>(kind)) * 0x9E3779B97F4A7C15ull;
  if (kind != ValueKind::kObject) digest = (digest ^ Checksum(text)) * 0xC2B2AE3D27D4EB4Full;
  return digest ^ (digest >> 31);
}

std::optional<ValuesDigest> QuickValuesDigest(std::string_view bytes, FileSyntax syntax) {
  ValuesDigestSink sink;
  if (ReadPlainLeaves(bytes, syntax, sink) != PlainRead::kRead) return std::nullopt;
  return sink.digest();
}

}  // namespace functions
