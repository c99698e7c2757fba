#include "shell/page_server.hpp"

#include <optional>

#include "shell/content_type.hpp"
#include "shell/head_scripts.hpp"
#include "shell/security_policy.hpp"
#include "shell/url_path.hpp"

namespace shell {

namespace {

constexpr std::string_view kIndex = "index.html";

std::string_view Folder(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string_view LastSegment(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return std::string(folder) + "/" + std::string(name);
}

std::string_view AsText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::expected<std::string, std::string> FindRoot(PageTree tree) {
  std::optional<std::string_view> shortest;
  for (const auto& file : tree) {
    if (file.path == kIndex) return std::string{};
    if (LastSegment(file.path) != kIndex) continue;
    if (!shortest || file.path.size() < shortest->size() ||
        (file.path.size() == shortest->size() && file.path < *shortest)) {
      shortest = file.path;
    }
  }
  if (!shortest) return std::unexpected(std::string("the page tree holds no index.html"));
  return std::string(Folder(*shortest));
}

std::expected<PageServer, std::string> PageServer::Create(PageTree tree, const std::vector<std::string>& head_scripts,
                                                          std::string_view nonce) {
  auto root = FindRoot(tree);
  if (!root) return std::unexpected(root.error());
  PageServer server(tree, std::move(*root), ContentSecurityPolicy(nonce));
  // A path the root cannot be joined back to (one that starts with "/") finds nothing here.
  const auto* index = server.Find(Join(server.root_, kIndex));
  if (index == nullptr) return std::unexpected("the page tree's index page cannot be served: " + Join(server.root_, kIndex));
  server.index_page_ = InsertHeadScripts(AsText(index->bytes), head_scripts, nonce);
  return server;
}

Response PageServer::Status(int status) const {
  return Response{.status = status, .content_type = {}, .body = {}, .security_policy = policy_};
}

const PageFile* PageServer::Find(std::string_view tree_path) const {
  for (const auto& file : tree_) {
    if (file.path == tree_path) return &file;
  }
  return nullptr;
}

Response PageServer::Serve(std::string_view method, std::string_view path) const {
  if (method != "GET") return Status(405);
  const auto decoded = PercentDecode(path);
  if (decoded.empty() || decoded == "/" || decoded.ends_with("/index.html")) {
    return Response{
        .status = 200, .content_type = "text/html; charset=utf-8", .body = index_page_, .security_policy = policy_};
  }
  const auto cleaned = CleanPath(decoded);
  if (cleaned.empty()) return Status(404);
  const auto* file = Find(Join(root_, cleaned));
  if (file == nullptr) return Status(404);
  return Response{.status = 200,
                  .content_type = ContentTypeFor(file->path, file->bytes),
                  .body = AsText(file->bytes),
                  .security_policy = policy_};
}

}  // namespace shell
