#pragma once
// Where the scanner gets a record's extended info: for a web browser, the address it shows.
// The system probe is the real source; tests script their own.

#include <string>

namespace zt {

class extended_info_source {
 public:
  virtual ~extended_info_source() = default;

  // The extended info of the foreground process: empty when there is none, "ERROR" when
  // reading it failed (the scanner then reads again). `process_id` is decimal text.
  virtual std::string extended_info(const std::string& process_id, const std::string& application_name) = 0;
};

}  // namespace zt
