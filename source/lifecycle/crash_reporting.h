#pragma once
// Reports the client's crashes to the service through the platform's crash-reporting library.
// Without one, reporting is off: this base class reports nothing.

#include <memory>

namespace zt {

class crash_reporting {
 public:
  virtual ~crash_reporting() = default;  // closes the reporter
  // A session spans the run of the one instance.
  virtual void start_session() {}
  virtual void end_session() {}
};

namespace platform {
// Starts crash reporting for this process.
std::unique_ptr<crash_reporting> start_crash_reporting();
}  // namespace platform

}  // namespace zt
