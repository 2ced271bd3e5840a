#include "capture/grabber.h"

#include <exception>

#include "capture/current_application.h"
#include "capture/extended_info_grabber_factory.h"
#include "capture/web_address_rules.h"
#include "config/config.h"
#include "core/debug_log.h"

namespace zt {

namespace {

void trace(const std::string& message) { write_debug_log(message, log_level::url_capturing); }

}  // namespace

grabber::grabber(config& settings, std::unique_ptr<extended_info_grabber_factory> factory)
    : config_(&settings), factory_(std::move(factory)) {
  write_debug_log("[grabber]ctor", log_level::lifetime);
}

grabber::~grabber() = default;

std::string grabber::get_extended_info() {
  return extended_info(get_process_id(), current_application_name());
}

std::string grabber::extended_info(const std::string& process_id, const std::string& application_name) {
  return recordable_address(settings(), read_address(process_id, application_name));
}

// Tries the chain in order; remembers which grabber read the address (or which failed) as
// the browser last seen.
std::string grabber::read_address(const std::string& process_id, const std::string& application_name) {
  trace("[grabber]get_extended_info");
  std::string address;
  std::string description;
  std::string failed;
  try {
    null_extended_info_grabber no_factory_grabber(settings());
    extended_info_grabber* current = factory_ ? &factory_->get_extended_info_grabber(process_id, application_name)
                                              : &no_factory_grabber;
    for (; current != nullptr; current = current->next()) {
      address = current->get_extended_info();
      if (!address.empty()) {
        trace("Found url using: [" + current->path_id() + "]");
        description = current->path_id();
        break;
      }
      trace("Failed to get url using: [" + current->path_id() + "]");
      if (!current->path_id().empty()) failed += (failed.empty() ? "" : ", ") + current->path_id();
    }
    if (address.empty()) {
      trace("No further grabbers to try");
      if (!failed.empty()) description = "none";
    }
  } catch (const std::exception& error) {
    write_debug_log("[grabber:get_extended_info] Caught std::exception for process [" + application_name +
                        "]: " + error.what(),
                    log_level::errors);
    address.clear();
    failed.clear();
    description = "none (error)";
  } catch (...) {
    write_debug_log("[grabber:get_extended_info] Caught unknown exception for process [" + application_name +
                        "], error not available ",
                    log_level::errors);
    address.clear();
    failed.clear();
    description = "none (error)";
  }
  if (!failed.empty()) description += " (" + failed + " failed)";
  if (!description.empty()) settings().last_browser_seen = application_name + ": " + description;
  return address;
}

std::string probe_window_title(const std::string& window_title, const std::string& owner_title, bool owner_disabled) {
  return owner_disabled && !owner_title.empty() ? owner_title : window_title;
}

}  // namespace zt
