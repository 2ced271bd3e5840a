/*
 * Drives the service's loopback control interface over HTTPS with libcurl, apart from the client's
 * own request layer. `call` and `put_bytes` both funnel into `exchange`, which opens a fresh curl
 * handle per request, sends the control token and content type as headers, and turns anything but
 * a 200 answer into `std::runtime_error`. The account, activity and fault helpers are thin
 * wrappers that fix the path and pick fields out of the JSON answer. The object keeps only the
 * base URL, CA file and token from the service's start lines, so it can be used for as long as the
 * service runs.
 */
#include "integration/service_control.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace zt::testing {
namespace {

// Bounds each whole control request, so a hung service fails the test instead of blocking it.
constexpr long control_timeout_seconds = 30;

// libcurl write callback: it appends each chunk to the `std::string` passed as
// `CURLOPT_WRITEDATA`, and it returns the full byte count because any other value makes curl abort
// the transfer.
size_t collect(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

}  // namespace

service_control::service_control(const service_endpoints& endpoints)
    : base_url_("https://127.0.0.1:" + std::to_string(endpoints.port)),
      ca_file_(endpoints.ca_file),
      token_(endpoints.control_token) {}

nlohmann::json service_control::call(const std::string& method, const std::string& path,
                                     const nlohmann::json& body) const {
  // A null JSON body, the default, is sent as an empty body rather than the text "null".
  return exchange(method, path, body.is_null() ? std::string() : body.dump(), "application/json");
}

nlohmann::json service_control::put_bytes(const std::string& path, const std::string& bytes) const {
  return exchange("PUT", path, bytes, "application/octet-stream");
}

nlohmann::json service_control::exchange(const std::string& method, const std::string& path,
                                         const std::string& body, const char* content_type) const {
  // The handle and the header list are held by `unique_ptr` so both are freed even when `exchange`
  // throws.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                   &curl_easy_cleanup);
  const std::string url = base_url_ + path;
  const std::string token_line = "X-Control-Token: " + token_;
  const std::string type_line = std::string("Content-Type: ") + content_type;
  // curl copies the header strings, but the list itself must stay alive until `curl_easy_perform`
  // returns, which `headers` guarantees.
  curl_slist* header_list = curl_slist_append(nullptr, token_line.c_str());
  header_list = curl_slist_append(header_list, type_line.c_str());
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(header_list,
                                                                            &curl_slist_free_all);
  std::string answer;
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
  // Stops curl from using signals for its timeouts, which is required when more than one thread
  // may use curl.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, control_timeout_seconds);
  // A custom method string lets PUT and DELETE carry the same body handling as POST.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  // GET carries no body. For the other methods curl does not copy `POSTFIELDS`, so `body` must
  // outlive the perform, which it does as a parameter.
  if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // An explicit size lets `put_bytes` send installer bytes that contain NUL characters.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  const CURLcode code = curl_easy_perform(curl);
  // `status` stays 0 when no response arrived, so a failed connection also lands in the throw
  // below.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The message carries the curl code, the status and the answer text, so a failing control step
  // shows the service's own reason.
  if (code != CURLE_OK || status != 200) {
    throw std::runtime_error("control " + method + " " + path + " failed: curl " +
                             std::to_string(code) + ", status " + std::to_string(status) + ", " +
                             answer);
  }
  // Throws `nlohmann::json::parse_error` when the answer is not JSON.
  return nlohmann::json::parse(answer);
}

seeded_account service_control::create_account(const nlohmann::json& details) const {
  const nlohmann::json created = call("POST", "/control/accounts", details);
  // `at` throws if the service leaves out any of the three keys.
  return {created.at("account_key").get<std::string>(), created.at("data_key").get<std::string>(),
          created.at("email").get<std::string>()};
}

nlohmann::json service_control::account(const std::string& account_key) const {
  return call("GET", "/control/accounts/" + account_key);
}

// The listing is paged: each reply holds a batch in "activities" and the path of the next page in
// "next", and the loop follows those paths until "next" is null.
nlohmann::json service_control::activities(const std::string& account_key) const {
  nlohmann::json rows = nlohmann::json::array();
  std::string page = "/control/activities?account_key=" + account_key;
  while (true) {
    const nlohmann::json reply = call("GET", page);
    for (const nlohmann::json& row : reply.at("activities")) rows.push_back(row);
    const nlohmann::json& next = reply.at("next");
    if (next.is_null()) return rows;
    page = next.get<std::string>();
  }
}

void service_control::add_fault(const nlohmann::json& fault) const {
  call("POST", "/control/faults", fault);
}

void service_control::clear_faults() const { call("DELETE", "/control/faults"); }

}  // namespace zt::testing
