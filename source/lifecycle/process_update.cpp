#include "lifecycle/process_update.h"

#include <memory>

#include "lifecycle/self_update.h"
#include "ui/ui.h"

namespace zt {

self_updater& process_updater() {
  static const std::unique_ptr<platform_updater> platform = platform::create_platform_updater();
  static self_updater updater(config::instance(), *platform, [](const std::string& text) {
    ui_instance().queue_alert_message(text);
  });
  return updater;
}

void get_update() { process_updater().get_update(selected_update_channel()); }

void update_client(bool beta) {
  const update_channel channel = beta ? update_channel::beta : update_channel::release;
  select_update_channel(channel);
  // The channel just selected, even if another thread selects again meanwhile.
  process_updater().get_update(channel);
}

}  // namespace zt
