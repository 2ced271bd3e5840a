#pragma once
// The addresses of the service's pages that the client opens in the user's browser. Every
// address is "https://" + the service's web host (the setting "url") + a path.

#include <string>

namespace zt {

// Escapes every byte except ASCII letters, digits and "-", ".", "_", "~" as "%XX".
std::string url_escape(const std::string& text);

// The support page; `info` (the help text) is escaped.
std::string support_page_url(const std::string& web_host, const std::string& info);
// The page shown instead of a blocked web site; `address` is escaped.
std::string blocked_url_page_url(const std::string& web_host, const std::string& address);
// The page opened for a blocked application; `application_name` is escaped.
std::string blocked_app_page_url(const std::string& web_host, const std::string& application_name);
std::string activation_page_url(const std::string& web_host);

}  // namespace zt
