#include "capture/desktop.h"

#include <mutex>

#include "capture/platform_extended_info_grabber_factory.h"

namespace zt {
namespace {

struct installed_desktop {
  std::mutex mutex;
  std::shared_ptr<desktop> value;
};

installed_desktop& installed() {
  static installed_desktop instance;
  return instance;
}

}  // namespace

void desktop::enable_web_capture(url_blocking& blocking, extension_server& extensions) {
  {
    std::lock_guard<std::mutex> lock(web_capture_mutex_);
    blocking_ = &blocking;
    extensions_ = &extensions;
  }
  starting_web_capture();
}

std::unique_ptr<extended_info_grabber_factory> desktop::create_grabber_factory(config& settings) {
  url_blocking* blocking = nullptr;
  extension_server* extensions = nullptr;
  {
    std::lock_guard<std::mutex> lock(web_capture_mutex_);
    blocking = blocking_;
    extensions = extensions_;
  }
  if (!blocking) return nullptr;
  return std::make_unique<platform_extended_info_grabber_factory>(settings, browsers(), *blocking, *extensions);
}

std::shared_ptr<desktop> current_desktop() {
  installed_desktop& slot = installed();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (!slot.value) slot.value = platform::default_desktop();
  return slot.value;
}

void set_current_desktop(std::shared_ptr<desktop> replacement) {
  installed_desktop& slot = installed();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.value = std::move(replacement);
}

}  // namespace zt
