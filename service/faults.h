#pragma once
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zentlow_service {

// A misbehaviour that the service shows on one path, so that tests can see how the client
// copes. A fault may combine a delay with one way of answering.
struct Fault {
  std::string path;
  int delay_ms = 0;
  std::optional<int> status;             // answer with this HTTP status
  bool malformed = false;                // answer 200 with a body that is not JSON
  std::optional<nlohmann::json> result;  // answer 200 with this "c", "error", "message"
  bool drop = false;                     // close the connection without an answer
  std::optional<int> remaining;          // requests it still applies to; unlimited when unset
};

// Reads a fault as the control interface receives it:
// {"path", "delay_ms", "status", "malformed", "result_code": [code, text], "error", "message",
//  "drop", "count"}. Throws std::invalid_argument when it makes no sense.
Fault parse_fault(const nlohmann::json& description);

class FaultInjector {
 public:
  void add(Fault fault);
  void clear();

  // Shows the first fault registered for the request's path. True when the fault answered
  // (or dropped) the request, which then gets no ordinary handling.
  bool intercept(const httplib::Request& request, httplib::Response& response);

 private:
  std::optional<Fault> take(const std::string& path);

  std::mutex mutex_;
  std::vector<Fault> faults_;
};

}  // namespace zentlow_service
