#include "capture/extended_info_grabber.h"

namespace zt {

extended_info_grabber::extended_info_grabber(config& settings, std::string application_name, std::string browser_key,
                                             std::string path_id)
    : config_(&settings),
      application_name_(std::move(application_name)),
      browser_key_(std::move(browser_key)),
      path_id_(std::move(path_id)) {}

extended_info_grabber::~extended_info_grabber() = default;

null_extended_info_grabber::null_extended_info_grabber(config& settings)
    : extended_info_grabber(settings, "null-grabber", "null-grabber", "null-grabber") {}

}  // namespace zt
