#include "shell/gtk/page_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

#include "shell/gtk/gobject.hpp"
#include "shell/origin.hpp"

namespace shell::gtk {

namespace {

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "";
  }
}

void Finish(WebKitURISchemeRequest* request, const Response& answer) {
  GBytesPtr bytes(g_bytes_new(answer.body.data(), answer.body.size()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), ReasonPhrase(answer.status));
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!answer.content_type.empty()) {
    const std::string type(answer.content_type);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // The header carries the charset too, which the content type setting alone may drop.
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
  }
  if (!answer.security_policy.empty()) {
    soup_message_headers_replace(headers, "Content-Security-Policy", std::string(answer.security_policy).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void OnRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& server = *static_cast<const PageServer*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (uri == nullptr || !IsOwnUri(uri)) {
    Finish(request, Response{.status = 404, .content_type = {}, .body = {}, .security_policy = {}});
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  Finish(request, server.Serve(method != nullptr ? method : "GET", path != nullptr ? path : "/"));
}

}  // namespace

void RegisterPageScheme(WebKitWebContext* context, const PageServer& server) {
  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), OnRequest, const_cast<PageServer*>(&server), nullptr);
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace shell::gtk
