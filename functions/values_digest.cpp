#include "functions/values_digest.hpp"

#include <vector>

#include "functions/checksum.hpp"
#include "functions/language_file_leaves.hpp"

namespace functions {
namespace {

// Digests each value as it is met, its path built as LanguageFile::Visit builds it.
class DigestSink final : public LeafSink {
 public:
  Next Object(std::string_view key) override {
    marks_.push_back(path_.size());
    AppendPathSegment(path_, key);
    digest_.Add(path_, ValueKind::kObject, {});
    return Next::kDescend;
  }
  void Leave() override {
    path_.resize(marks_.back());
    marks_.pop_back();
  }
  Next Text(std::string_view key, std::string_view text) override {
    const std::size_t mark = path_.size();
    AppendPathSegment(path_, key);
    digest_.Add(path_, ValueKind::kText, text);
    path_.resize(mark);
    return Next::kDescend;
  }
  const ValuesDigest& digest() const { return digest_; }

 private:
  std::string path_;
  std::vector<std::size_t> marks_;
  ValuesDigest digest_;
};

}  // namespace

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
  DigestSink sink;
  if (ReadPlainLeaves(bytes, syntax, sink) != PlainRead::kRead) return std::nullopt;
  return sink.digest();
}

}  // namespace functions
