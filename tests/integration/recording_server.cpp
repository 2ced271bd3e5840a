/*
 * Runs an HTTPS server on a free loopback port in a background thread. One handler serves every
 * GET and POST path: it looks up the response set by answer for that path, stores a copy of the
 * request and replies. One mutex guards both the canned responses and the recorded requests,
 * because the handler runs on server threads while tests call answer, reset and
 * take_single_request. Construction binds and starts listening before returning, and destruction
 * stops the server and joins the thread.
 */
#include "integration/recording_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

namespace zt::testing {
namespace {

// With 10 ms per wait, start-up waiting ends after about five seconds.
constexpr int max_start_waits = 500;

// Headers go into a multimap, so duplicates survive. Each multipart part is stored under its name,
// and a file name is kept only when the part has one.
recorded_request record(const httplib::Request& request) {
  recorded_request recorded{request.method, request.target, {}, request.body, {}, {}};
  for (const auto& [name, value] : request.headers) recorded.headers.emplace(name, value);
  for (const auto& [name, part] : request.files) {
    recorded.form[name] = part.content;
    if (!part.filename.empty()) recorded.file_names[name] = part.filename;
  }
  return recorded;
}

}  // namespace

std::string recorded_request::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

std::size_t recorded_request::header_count(const std::string& name) const {
  return headers.count(name);
}

recording_server::recording_server(const std::filesystem::path& certificate,
                                   const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())) {
  // is_valid is false when the certificate or key could not be loaded into the TLS context.
  if (!server_->is_valid()) throw std::runtime_error("recording server: unusable certificate");
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    // The lookup uses the path without the query, so "/echo?q=1" gets the answer set for "/echo".
    // It runs outside the lock below because response_for takes the same non-recursive mutex.
    const canned_response canned = response_for(request.path);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(record(request));
    }
    response.status = canned.status;
    for (const auto& [name, value] : canned.headers) response.set_header(name, value);
    // Without canned headers, a JSON content type matches the default body. With canned headers,
    // only those are sent, in their order.
    if (canned.headers.empty()) response.set_header("Content-Type", "application/json");
    response.body = canned.body;
  };
  // The ".*" pattern matches every path, so unknown paths still reach the handler and are
  // recorded.
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  // The port is chosen by the system at bind time. A non-positive result means binding failed.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("recording server: cannot listen");
  // listen_after_bind blocks until stop is called in the destructor.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only stops a running server: wait until it runs (bounded) so that it can be stopped.
  for (int waits = 0; !server_->is_running() && waits < max_start_waits; ++waits) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

recording_server::~recording_server() {
  server_->stop();
  thread_.join();
}

std::string recording_server::host() const { return "127.0.0.1:" + std::to_string(port_); }

void recording_server::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  responses_.clear();
  requests_.clear();
}

void recording_server::answer(const std::string& path, canned_response response) {
  std::lock_guard<std::mutex> lock(mutex_);
  responses_[path] = std::move(response);
}

std::vector<recorded_request> recording_server::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

recorded_request recording_server::take_single_request() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<recorded_request> taken;
  // Swapping empties the list under the lock, so the next call sees only newer requests even when
  // this count check fails.
  taken.swap(requests_);
  EXPECT_EQ(taken.size(), 1u);
  // With no request, a default-constructed record is returned, so callers can still read its
  // fields.
  return taken.empty() ? recorded_request{} : taken.front();
}

canned_response recording_server::response_for(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = responses_.find(path);
  // Unknown paths get the default response: status 200 with the JSON body from canned_response.
  return found == responses_.end() ? canned_response{} : found->second;
}

}  // namespace zt::testing
