#include "shell/security_policy.hpp"

namespace shell {

std::string ContentSecurityPolicy(std::string_view nonce) {
  return "default-src 'none'; script-src 'self' 'nonce-" + std::string(nonce) +
         "'; style-src 'self'; img-src 'self' data:; font-src 'self'; connect-src 'self'; manifest-src 'self'; "
         "media-src 'self'; worker-src 'self'; object-src 'none'; frame-src 'none'; child-src 'none'; "
         "frame-ancestors 'none'; form-action 'none'; base-uri 'none'";
}

}  // namespace shell
