#pragma once
// Which WebSocket handshakes the extension server accepts.

#include <string>

namespace zt {

// The extensions connect with "ztext" in the query (the text after the first "?") of the
// request target; a query of 4 bytes or fewer is refused.
bool has_extension_query(const std::string& request_target);

// A handshake from a web page (an http or https origin, or the opaque "null" origin of
// sandboxed frames and local files): any page the user visits could otherwise connect to
// the loopback server and report addresses. Extensions send their own scheme's origin or none.
bool is_web_page_origin(const std::string& origin);

}  // namespace zt
