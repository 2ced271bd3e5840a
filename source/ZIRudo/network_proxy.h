#pragma once
// The HTTP proxy of the user's settings, applied to one libcurl handle.

#include <string>

#include <curl/curl.h>

namespace zt::network {

struct proxy_settings {
  std::string server;
  std::string port;
  std::string username;
  std::string password;  // the stored form, used as it is
};

// The port text's leading decimal digits; 0 when there are none or they name no valid port.
long proxy_port_number(const std::string& text);

// Uses the proxy only when both server and port are given, and its credentials only when both
// user and password are given. The password never reaches the debug log.
void apply_proxy(CURL* handle, const proxy_settings& proxy);

}  // namespace zt::network
