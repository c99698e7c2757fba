#include "shell/head_scripts.hpp"

#include <cctype>

namespace shell {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

std::string LowerName(std::string_view html, std::size_t from) {
  std::string name;
  while (from < html.size() && IsNameChar(html[from])) {
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[from]))));
    ++from;
  }
  return name;
}

// Index just past the ">" that ends the tag opened at `open`, skipping quoted attribute values.
std::size_t TagEnd(std::string_view html, std::size_t open) {
  char quote = 0;
  for (std::size_t i = open + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

// Index just past the end of the construct (comment, doctype, processing instruction or end
// tag) that starts at `open`, or npos when `open` starts an ordinary start tag.
std::size_t SkipNonElement(std::string_view html, std::size_t open) {
  const auto rest = html.substr(open);
  if (rest.starts_with("<!--")) {
    const auto close = html.find("-->", open + 4);
    return close == std::string_view::npos ? html.size() : close + 3;
  }
  if (rest.starts_with("<!") || rest.starts_with("<?") || rest.starts_with("</")) {
    const auto close = html.find('>', open);
    return close == std::string_view::npos ? html.size() : close + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string InsertHeadScripts(std::string_view html, const std::vector<std::string>& scripts,
                              std::string_view nonce) {
  const std::string open = nonce.empty() ? "<script>" : "<script nonce=\"" + std::string(nonce) + "\">";
  std::string elements;
  for (const auto& script : scripts) elements += open + script + "</script>";

  // Where a missing head tag belongs: after the doctype, comments and the <html> tag, in
  // front of the first other element.
  std::size_t implicit_head_at = 0;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (const auto skipped = SkipNonElement(html, at); skipped != std::string_view::npos) {
      at = implicit_head_at = skipped;
      continue;
    }
    const auto name = LowerName(html, at + 1);
    if (name.empty()) {  // a stray "<" in text
      ++at;
      continue;
    }
    const auto end = TagEnd(html, at);
    if (name == "head") {
      return std::string(html.substr(0, end)) + elements + std::string(html.substr(end));
    }
    if (name != "html") {
      implicit_head_at = at;
      break;
    }
    at = implicit_head_at = end;
  }
  return std::string(html.substr(0, implicit_head_at)) + "<head>" + elements + "</head>" +
         std::string(html.substr(implicit_head_at));
}

}  // namespace shell
