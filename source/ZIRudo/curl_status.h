#pragma once
// The user-facing text for a libcurl result code: the message of CurlError.

#include <string>

#include <curl/curl.h>

namespace zt::network {

// Codes that may mean either "no internet" or "service unreachable" run the connectivity probe.
std::string curl_status_text(CURLcode code);

}  // namespace zt::network
