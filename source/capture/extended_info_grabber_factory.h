#pragma once
// Builds the grabber chain for a browser process from the browser support list (the
// configuration's browser_support: application name -> paths tried in order) and keeps the
// chains of the last ten processes. A newly installed list empties the cache. Used only on
// the scanning thread.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ZIRudo/zt_dynamic_structure.h"
#include "capture/extended_info_grabber.h"

namespace zt {

class config;

class extended_info_grabber_factory {
 public:
  static constexpr std::size_t cache_limit = 10;

  explicit extended_info_grabber_factory(config& settings);
  virtual ~extended_info_grabber_factory();
  extended_info_grabber_factory(const extended_info_grabber_factory&) = delete;
  extended_info_grabber_factory& operator=(const extended_info_grabber_factory&) = delete;

  // The first grabber of the chain for the process; the factory keeps it. `process_id` is
  // decimal text.
  extended_info_grabber& get_extended_info_grabber(const std::string& process_id, const std::string& application_name);

  // One grabber for the path object `path` whose id is `id`, or none.
  virtual std::unique_ptr<extended_info_grabber> extended_info_grabber_for_path_dynstr(
      const std::string& application_name, const std::string& browser_key, const std::string& id,
      const ZIRudo::DynamicStructure& path) = 0;

  // The key under which the browser is looked up in the list.
  virtual std::string browser_key(const std::string& process_id, const std::string& application_name);

 protected:
  config& settings() const { return *config_; }

 private:
  std::unique_ptr<extended_info_grabber> build_chain(const std::string& process_id, const std::string& application_name);

  config* config_;
  null_extended_info_grabber null_grabber_;
  std::map<std::string, std::unique_ptr<extended_info_grabber>> cache_;
  std::deque<std::string> cache_keys_;  // oldest first
};

}  // namespace zt
