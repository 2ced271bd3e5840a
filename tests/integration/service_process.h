#pragma once
// The local Zentlow service as a child process: "zentlow-service serve --data DIR --port 0".

#include <sys/types.h>

#include <string>

namespace zt::testing {

struct service_endpoints {
  int port = 0;
  std::string ca_file;
  std::string control_token;
};

class service_process {
 public:
  // Starts the service and waits (bounded) for its start lines. Its request log goes to
  // "service.log" in `data_folder`.
  service_process(const std::string& binary, const std::string& data_folder);
  // Stops it with SIGTERM and waits for it.
  ~service_process();
  service_process(const service_process&) = delete;
  service_process& operator=(const service_process&) = delete;

  const service_endpoints& endpoints() const { return endpoints_; }

 private:
  void stop();

  pid_t pid_ = -1;
  int output_ = -1;
  service_endpoints endpoints_;
};

}  // namespace zt::testing
