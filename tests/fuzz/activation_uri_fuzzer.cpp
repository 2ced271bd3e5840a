// zentlow:// URIs: any text is classified, a token is only ever taken from an activation URI
// that carries it as its own pair, and the debug log's form of a URI never shows a token whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/secret_text.h"
#include "fuzz/fuzz_support.h"
#include "lifecycle/activation_uri.h"

namespace {

// Whether some "token" pair of the query of `uri` has exactly `value`.
bool has_token_pair(const std::string& uri, const std::string& value) {
  const auto query = uri.find('?');
  if (query == std::string::npos) return false;
  const std::string pair = "token=" + value;
  for (auto start = query + 1; start <= uri.size();) {
    const auto end = std::min(uri.find('&', start), uri.size());
    if (uri.compare(start, end - start, pair) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string uri(reinterpret_cast<const char*>(data), size);
  const zt::zentlow_uri_command command = zt::classify_zentlow_uri(uri);
  const std::string token = zt::parse_activation_token(uri);
  const std::string logged = zt::uri_for_log(uri);
  if (token.empty()) return 0;
  zt::fuzzing::require(command == zt::zentlow_uri_command::activate, "a token from a URI that is no activation");
  zt::fuzzing::require(has_token_pair(uri, token), "a token that is not the value of a token pair");
  const std::string shown = zt::secret_for_log(token);
  zt::fuzzing::require(has_token_pair(logged, shown), "the logged URI does not show the token's prefix");
  // Every shown form ends in the ellipsis: one may spell out a token that holds one, by chance.
  if (token.find("\u2026") == std::string::npos) {
    zt::fuzzing::require(!has_token_pair(logged, token), "the logged URI shows a token whole");
  }
  return 0;
}
