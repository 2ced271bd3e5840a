#pragma once
// Where the scanner gets a record's extended info: for a web browser, the address it shows.
// Web-address capture supplies the real source; until then no record has extended info.

#include <string>

namespace zt {

class extended_info_source {
 public:
  virtual ~extended_info_source() = default;

  // The extended info of the foreground process: empty when there is none, "ERROR" when
  // reading it failed (the scanner then reads again). `process_id` is decimal text.
  virtual std::string extended_info(const std::string& process_id, const std::string& application_name) = 0;
};

class null_extended_info_source final : public extended_info_source {
 public:
  std::string extended_info(const std::string&, const std::string&) override { return std::string(); }
};

}  // namespace zt
