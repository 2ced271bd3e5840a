#include "lifecycle/self_update.h"

#include <algorithm>
#include <utility>

#include "ZIRudo/network_api_downloads.h"
#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/known_folders.h"
#include "core/paths.h"
#include "ui/open_web_page.h"
#include "ui/string_table.h"

namespace zt {
namespace {

// Clears the running flag however the update ends.
class running_update {
 public:
  explicit running_update(std::atomic<bool>& running) : running_(running) {}
  ~running_update() { running_ = false; }
  running_update(const running_update&) = delete;
  running_update& operator=(const running_update&) = delete;

 private:
  std::atomic<bool>& running_;
};

std::string without(std::string text, char removed) {
  text.erase(std::remove(text.begin(), text.end(), removed), text.end());
  return text;
}

// The installer's switch for `scope`, with its trailing blank; none when undetermined.
std::string scope_switch(installation_scope scope) {
  switch (scope) {
    case installation_scope::per_user:
      return "/CURRENTUSER ";
    case installation_scope::per_machine:
      return "/ALLUSERS ";
    case installation_scope::undetermined:
      write_debug_log("[system:get_update] install scope could not be determined; leaving it to the installer",
                      log_level::service);
      break;
  }
  return {};
}

std::string installer_log_path() {
  std::string path = configuration_directory() + "/installer.log";
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

self_updater::self_updater(config& settings, platform_updater& platform, alert_sink queue_alert,
                           installer_download download)
    : settings_(settings), platform_(platform), queue_alert_(std::move(queue_alert)), download_(std::move(download)) {}

installer_download self_updater::network_installer_download() { return ZIRudo::Network::API::download_file; }

void self_updater::get_update(update_channel channel) {
  if (running_.exchange(true)) {
    write_debug_log("[system:get_update] an update is already running; this request is left out", log_level::errors);
    return;
  }
  const running_update running(running_);
  if (platform_.runs_service_installers()) {
    run_service_installer(channel);
  } else {
    offer_download_page();
  }
}

void self_updater::run_service_installer(update_channel channel) {
  write_debug_log("[windows_system:get_update] Downloading latest installer to perform updates.", log_level::errors);
  const installation_scope scope = install_scope(platform_, platform_, platform::running_program_path());
  if (!may_update(scope)) return;

  // A double quote would end the quoted installer path on the command line.
  const std::string installer = without(temporary_directory(), '"') + installer_file_name(channel);
  try {
    download_(installer_download_path(channel), installer);
  } catch (const ZIRudo::Network::Exception&) {
    write_debug_log("[windows_system:get_update]    failed to download installer. ", log_level::errors);
    return;
  }

  const std::string command_line = "\"" + installer + "\" " + scope_switch(scope) +
                                   "/SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG=\"" + installer_log_path() + "\"";
  const process_start started = platform_.start_process(command_line);
  if (started.started) {
    write_debug_log("[windows_system:get_update] Auto update installer downloaded and installer running.",
                    log_level::errors);
  } else {
    write_debug_log("[windows_system:get_update] Error starting updater: " + std::to_string(started.error),
                    log_level::errors);
  }
}

bool self_updater::may_update(installation_scope scope) {
  if (scope != installation_scope::per_machine || platform_.user_can_elevate()) return true;
  write_debug_log(
      "[windows_system:get_update] Per-machine install and the current user cannot elevate; not launching the "
      "installer.",
      log_level::errors);
  if (!needs_admin_alerted_.exchange(true)) queue_alert_(status_text("alert_message_update_needs_admin"));
  return false;
}

void self_updater::offer_download_page() {
  write_debug_log("[system:get_update] Updates for this system come from its package manager; see the download page.",
                  log_level::errors);
  if (!download_page_opened_.exchange(true)) ux_open_url("https://" + settings_.url.get() + "/download");
}

}  // namespace zt
