#include "capture/desktop.h"

#include <mutex>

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
