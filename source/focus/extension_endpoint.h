#pragma once
// The extension server's websocketpp endpoint: plain WebSocket over standalone asio.

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

namespace zt {

using extension_endpoint = websocketpp::server<websocketpp::config::asio>;

}  // namespace zt
