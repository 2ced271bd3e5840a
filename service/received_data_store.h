#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "activity_csv.h"

namespace zentlow_service {

class Database;

struct StoredActivity {
  std::int64_t id = 0;  // grows with every stored row, so it marks a place in the listing
  ActivityRow row;
  std::string file_uuid;
  std::string computer_name;
  std::string os_username;
};

struct TimezoneEvent {
  std::string timezone;
  std::string timezone_format;
  std::string event_description;
  double start_time = 0;
};

struct DebugLogUpload {
  std::string account_key;
  std::string computer_name;
  std::string os_username;
  std::string text;
};

// What became of the rows of an uploaded activity file.
struct StoredUpload {
  std::size_t stored_rows = 0;
  std::size_t duplicate_rows = 0;  // identical to rows already stored for the account and device
};

// Time recorded under one name (an application or a web address).
struct NamedTotal {
  std::string name;
  std::int64_t seconds = 0;
};

// What clients send in: activity uploads, debug logs, time-zone events, Assistant posts.
class ReceivedDataStore {
 public:
  explicit ReceivedDataStore(Database& database) : database_(database) {}

  // Stores the rows of one activity file but those identical to a row already stored for the
  // account and device, which would count the same time twice. Nothing is stored when a file
  // with this uuid was already stored for the account (a client retries after a lost reply).
  StoredUpload store_activity_upload(std::int64_t account_id, std::int64_t device_id,
                                     const std::string& file_uuid,
                                     const std::vector<ActivityRow>& rows);
  // Up to `limit` of the account's rows stored after the row `after_id`, in the order stored.
  std::vector<StoredActivity> activities(std::int64_t account_id, std::int64_t after_id,
                                         std::int64_t limit);
  std::vector<NamedTotal> time_per_application(std::int64_t account_id);
  std::vector<NamedTotal> time_per_extended_info(std::int64_t account_id);

  void add_debug_log(const DebugLogUpload& upload);
  // Debug logs sent with the account's key.
  nlohmann::json debug_logs(const std::string& account_key);

  void add_timezone_event(std::int64_t account_id, const TimezoneEvent& event);
  nlohmann::json timezone_events(std::int64_t account_id);

  void add_assistant_post(std::int64_t account_id, const std::string& path,
                          const std::string& body);
  nlohmann::json assistant_posts(std::int64_t account_id);

 private:
  std::vector<NamedTotal> totals(const char* sql, std::int64_t account_id);

  Database& database_;
};

}  // namespace zentlow_service
