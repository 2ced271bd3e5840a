/*
 * Decides from the request target and the Origin header whether a handshake may go on; the
 * server's validate handler runs both checks before it records a connection.
 */
#include "focus/extension_handshake.h"

#include <string_view>

#include "core/ascii_case.h"

namespace zt {
namespace {

bool starts_with_ignoring_case(const std::string& text, const std::string& prefix) {
  return equal_ignoring_ascii_case(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

bool has_extension_query(const std::string& request_target) {
  const auto mark = request_target.find('?');
  if (mark == std::string::npos) return false;
  const std::string query = request_target.substr(mark + 1);
  // Example: "/?ztext" gives the query "ztext", 5 bytes, so it is accepted, while "/?zt" fails the
  // size test before any search.
  return query.size() > 4 && query.find("ztext") != std::string::npos;
}

// The size test keeps longer origins that begin with "null" from counting as the opaque origin.
bool is_web_page_origin(const std::string& origin) {
  return starts_with_ignoring_case(origin, "http://") || starts_with_ignoring_case(origin, "https://") ||
         (origin.size() == 4 && starts_with_ignoring_case(origin, "null"));
}

}  // namespace zt
