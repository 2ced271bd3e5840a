#pragma once
// Updating the client: the service's installer for a channel is downloaded into the temporary
// directory and started silently for the install scope of the running copy; the installer
// replaces and restarts the client on its own. Where the platform cannot run that installer,
// the user is sent to the service's download page instead.

#include <atomic>
#include <functional>
#include <string>

#include "config/config.h"
#include "lifecycle/platform_updater.h"
#include "lifecycle/update_channel.h"

namespace zt {

// Fetches the web host's `path` into `target_file`; raises the ZIRudo::Network exceptions.
using installer_download = std::function<void(const std::string& path, const std::string& target_file)>;
// Hands an alert text to the user interface. Any thread.
using alert_sink = std::function<void(const std::string& text)>;

class self_updater {
 public:
  // `platform` must outlive the updater.
  self_updater(config& settings, platform_updater& platform, alert_sink queue_alert,
               installer_download download = network_installer_download());

  // Runs one update on `channel`; reports by log lines and, at most once in the updater's
  // life, by the alert that an administrator must update a per-machine copy. Any thread; a
  // call while another runs leaves at once, so two never write the same installer file.
  void get_update(update_channel channel);

  // The service's web host over the network.
  static installer_download network_installer_download();

 private:
  void run_service_installer(update_channel channel);
  void offer_download_page();
  // Alerts once; false when the user cannot update this copy.
  bool may_update(installation_scope scope);

  config& settings_;
  platform_updater& platform_;
  alert_sink queue_alert_;
  installer_download download_;
  std::atomic<bool> running_{false};
  std::atomic<bool> needs_admin_alerted_{false};
  // Opened once: the service may ask for the update at every pull.
  std::atomic<bool> download_page_opened_{false};
};

}  // namespace zt
