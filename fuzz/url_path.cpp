// Turning a request's path into a path inside the page tree.
#include "fuzz/check.hpp"
#include "shell/url_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = fuzz::Text(data, size);
  const std::string decoded = shell::PercentDecode(path);
  FUZZ_CHECK(decoded.size() <= path.size());
  const std::string cleaned = shell::CleanPath(decoded);
  // Nothing left that could climb out of the tree or name a folder twice.
  FUZZ_CHECK(!cleaned.starts_with('/') && !cleaned.ends_with('/'));
  FUZZ_CHECK(cleaned.find("//") == std::string::npos);
  const std::string framed = "/" + cleaned + "/";
  FUZZ_CHECK(framed.find("/../") == std::string::npos && framed.find("/./") == std::string::npos);
  FUZZ_CHECK(shell::CleanPath(cleaned) == cleaned);
  return 0;
}
