#pragma once
// Reports the system time zone to the service when it changed or has not been reported in
// this process yet. What was reported lives in memory only, so every run reports once.

#include <functional>
#include <string>

#include "engine/push_service.h"

namespace zt {

class time_zone_reporter {
 public:
  // `read_zone_name` gives the system zone's Windows key name, empty when unknown.
  time_zone_reporter(push_service& service, std::function<std::string()> read_zone_name);

  void post_system_timezone(const std::string& data_key);

 private:
  push_service& service_;
  std::function<std::string()> read_zone_name_;
  std::string last_name_;
  double start_time_ = 0;  // seconds since 1970-01-01 00:00:00 UTC, microsecond resolution
  bool synced_ = false;
};

}  // namespace zt
