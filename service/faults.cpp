/*
 * Turns control-interface fault descriptions into Fault values and plays them back on requests
 * whose path matches. parse_fault checks a description and refuses any that would answer in two
 * ways at once. FaultInjector keeps the registered faults in a mutex-guarded list, in the order
 * they were added. For each request, intercept asks take for the first fault on its path, which
 * spends one use of a counted fault. It then sleeps for the delay and writes the chosen answer, or
 * lets the request through.
 */
#include "faults.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "exchange.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

// Longer than the client's 10-second transfer limit, short enough to keep a worker bounded.
constexpr int kMaxDelayMs = 30000;

// Only a TLS connection is cut here. Without one nothing is shut down, and the 500 the caller sets
// goes out as an ordinary reply.
void drop_connection(const httplib::Request& request) {
  // Shutting the socket down (not closing it: the server still owns the descriptor) makes
  // the server's own answer fail, so the client sees the connection end without a reply.
  if (request.ssl != nullptr) {
    ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
  }
}

}  // namespace

Fault parse_fault(const json& description) {
  if (!description.is_object() || !description.value("path", json()).is_string() ||
      description["path"].get<std::string>().empty() ||
      description["path"].get<std::string>()[0] != '/') {
    throw std::invalid_argument("a fault needs a \"path\" starting with /");
  }
  Fault fault;
  fault.path = description["path"].get<std::string>();
  fault.delay_ms = description.value("delay_ms", 0);
  if (fault.delay_ms < 0 || fault.delay_ms > kMaxDelayMs) {
    throw std::invalid_argument("\"delay_ms\" must be 0 to " + std::to_string(kMaxDelayMs));
  }
  if (description.contains("status")) {
    fault.status = description["status"].get<int>();
    if (*fault.status < 100 || *fault.status > 599) {
      throw std::invalid_argument("\"status\" must be an HTTP status");
    }
  }
  fault.malformed = description.value("malformed", false);
  fault.drop = description.value("drop", false);
  if (description.contains("result_code")) {
    const json& code = description["result_code"];
    if (!code.is_array() || code.size() < 2 || !code[0].is_number_integer()) {
      throw std::invalid_argument("\"result_code\" must be [code, \"description\"]");
    }
    // The stored reply keeps "result_code" as given under "c", and adds "error" and "message" only
    // when the description has them.
    json result{{"c", code}};
    for (const char* key : {"error", "message"}) {
      if (description.contains(key)) {
        result[key] = description[key];
      }
    }
    fault.result = result;
  }
  // Counts the ways of answering. More than one would conflict, and none with a zero delay would
  // change nothing. A description with "delay_ms": 500 and "status": 503 passes, while one with
  // both "status" and "drop" throws.
  const int answers = (fault.status ? 1 : 0) + (fault.malformed ? 1 : 0) + (fault.result ? 1 : 0) +
                      (fault.drop ? 1 : 0);
  if (answers > 1 || (answers == 0 && fault.delay_ms == 0)) {
    throw std::invalid_argument(
        "a fault is a delay, one of status, malformed, result_code or drop, or a delay and one "
        "of them");
  }
  if (description.contains("count")) {
    fault.remaining = description["count"].get<int>();
    if (*fault.remaining < 1) {
      throw std::invalid_argument("\"count\" must be at least 1");
    }
  }
  return fault;
}

void FaultInjector::add(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(std::move(fault));
}

void FaultInjector::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

// Returns a copy taken before the count is spent, so a fault with "count": 2 is returned twice and
// erased on the second take. The function returns right after erase, so the erased iterator is
// never used again. Faults without a count stay until clear.
std::optional<Fault> FaultInjector::take(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->path != path) {
      continue;
    }
    Fault fault = *it;
    if (it->remaining && --*it->remaining == 0) {
      faults_.erase(it);
    }
    return fault;
  }
  return std::nullopt;
}

bool FaultInjector::intercept(const httplib::Request& request, httplib::Response& response) {
  const auto fault = take(request.path);
  if (!fault) {
    return false;
  }
  // The delay runs after take has released the lock, so a slow fault holds up only its own
  // request. A fault with only a delay falls through every branch and returns false, and the
  // ordinary handler then answers late.
  std::this_thread::sleep_for(std::chrono::milliseconds(fault->delay_ms));
  if (fault->drop) {
    drop_connection(request);
    response.status = 500;
    return true;
  }
  if (fault->status) {
    reply_error(response, *fault->status, "injected HTTP status");
    return true;
  }
  if (fault->malformed) {
    response.status = 200;
    // Answers 200 with JSON whose array and object are left unclosed.
    response.set_content("{\"c\": [0, \"ok\"", "application/json");
    return true;
  }
  if (fault->result) {
    reply_json(response, 200, *fault->result);
    return true;
  }
  return false;
}

}  // namespace zentlow_service
