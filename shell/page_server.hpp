#pragma once
// Answers the web view's requests from the page tree carried in the binary.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "shell/page_tree.hpp"

namespace shell {

struct Response {
  int status = 200;
  std::string_view content_type;     // empty when there is no body to type
  std::string_view body;             // valid while the server and its tree live
  std::string_view security_policy;  // the Content-Security-Policy header, on every answer
};

class PageServer {
 public:
  // Finds the tree's root (the folder of its index page) and prepares the index page with
  // `head_scripts` placed first in its head, each carrying `nonce`, the one inline script the
  // security policy lets run (letters and digits, fresh for each run). Fails when the tree
  // has no index page.
  static std::expected<PageServer, std::string> Create(PageTree tree, const std::vector<std::string>& head_scripts,
                                                       std::string_view nonce);

  // `path` is the request's path, percent-encoded as it arrived, without query or fragment.
  Response Serve(std::string_view method, std::string_view path) const;

  std::string_view root() const { return root_; }

 private:
  PageServer(PageTree tree, std::string root, std::string policy)
      : tree_(tree), root_(std::move(root)), policy_(std::move(policy)) {}

  const PageFile* Find(std::string_view tree_path) const;
  // An answer with no body: nothing to type, nothing to send.
  Response Status(int status) const;

  PageTree tree_;
  std::string root_;  // "" for the top of the tree, else a folder path without slashes at its ends
  std::string index_page_;
  std::string policy_;
};

// The folder holding the tree's index page: the top when it has "index.html", else the folder
// of the shortest path whose last segment is "index.html".
std::expected<std::string, std::string> FindRoot(PageTree tree);

}  // namespace shell
