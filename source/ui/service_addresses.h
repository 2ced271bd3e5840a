#pragma once
// The service's host names, shared by the status texts and the settings defaults.

namespace zt {

constexpr const char* service_web_host = "www.zentlow.com";
constexpr const char* service_api_host = "api.zentlow.com";
constexpr const char* service_domain = "zentlow.com";

}  // namespace zt
