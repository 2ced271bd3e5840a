#pragma once
// One way of reading the web address of the browser in front. Grabbers form a chain, tried
// in order until one reads an address; the factory builds the chains from the browser support
// list.

#include <memory>
#include <string>

namespace zt {

class config;

class extended_info_grabber {
 public:
  extended_info_grabber(config& settings, std::string application_name, std::string browser_key, std::string path_id);
  // Destroys the rest of the chain too.
  virtual ~extended_info_grabber();
  extended_info_grabber(const extended_info_grabber&) = delete;
  extended_info_grabber& operator=(const extended_info_grabber&) = delete;

  // The address readable now; empty when there is none.
  virtual std::string get_extended_info() = 0;

  const std::string& application_name() const { return application_name_; }
  const std::string& browser_key() const { return browser_key_; }
  // Identifies the grabber in log lines.
  const std::string& path_id() const { return path_id_; }

  extended_info_grabber* next() const { return next_.get(); }
  void set_next(std::unique_ptr<extended_info_grabber> next) { next_ = std::move(next); }

 protected:
  config& settings() const { return *config_; }

 private:
  config* config_;
  std::string application_name_;
  std::string browser_key_;
  std::string path_id_;
  std::unique_ptr<extended_info_grabber> next_;
};

// What the factory hands out when it has no chain: never reads an address.
class null_extended_info_grabber final : public extended_info_grabber {
 public:
  explicit null_extended_info_grabber(config& settings);
  std::string get_extended_info() override { return std::string(); }
};

}  // namespace zt
