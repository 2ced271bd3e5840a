#pragma once
// One activity record: which application (and web address) had the user's attention, from
// when to when. Completed records become one CSV line each.

#include <string>

#include "core/time_utils.h"

namespace zt {

class activity_entry {
 public:
  virtual ~activity_entry() = default;

  // The CSV line ending in "\r\n"; throws when a time cannot be written or a text is not valid.
  std::string to_csv() const;

  // Empties every text but the second reserved one and unsets both times.
  void reset();

  std::string application_name;
  std::string computer_name;
  std::string extended_info;
  std::string user_name;
  std::string process_name;  // not empty while the record is open
  std::string first_reserved;
  std::string version;
  std::string window_title;
  std::string second_reserved;
  time_point start_time = 0;
  time_point end_time = 0;
};

}  // namespace zt
