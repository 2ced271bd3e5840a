#pragma once
// One HTTPS exchange with the service over libcurl's easy interface. Build it, add headers,
// parameters, a file or a raw body, then perform it exactly once.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "ZIRudo/network_form_fields.h"
#include "ZIRudo/network_response.h"

namespace zt::network {

enum class method { get, post };

class request {
 public:
  // `path` begins with "/" and may carry a query; `host` may carry a port ("127.0.0.1:8443").
  request(const std::string& path, const std::string& host, const std::string& account_key);
  ~request();
  request(const request&) = delete;
  request& operator=(const request&) = delete;

  void add_param(const std::string& name, const std::string& value);
  void add_header(const std::string& name, const std::string& value);
  // `contents` are sent as they are; `is_gzipped` only tells the service which form they have.
  void add_file(const std::string& file_name, const std::vector<std::uint8_t>& contents,
                bool is_gzipped);
  // A non-empty body is sent instead of the form.
  void set_body(std::string body);

  // Transport failures raise CurlError; the HTTP status is the caller's to check.
  response perform(method how);
  // Writes the body to `output_path` (the returned body is empty). Bounded by stall detection
  // rather than the short total limit, so a large file can arrive over a slow line.
  response perform_download_request(const std::string& output_path);

 private:
  struct curl_outcome {
    CURLcode code;
    response reply;
  };
  curl_outcome perform_curl_request(method how, const std::string& output_path);
  void attach_content(method how);
  // The reply, or CurlError with the status text of a transport failure.
  static response reply_or_raise(curl_outcome outcome, const char* operation);
  void release_transfer();

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_;
  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form_;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_;
  std::string url_;
  std::string body_;
  form_fields logged_fields_;  // what the debug log shows of the form
};

}  // namespace zt::network
