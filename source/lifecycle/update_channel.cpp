#include "lifecycle/update_channel.h"

#include <atomic>

namespace zt {
namespace {

// The pulling thread selects a channel while the main thread may read it for the page's update.
std::atomic<update_channel>& selected() {
  static std::atomic<update_channel> channel{update_channel::release};
  return channel;
}

}  // namespace

update_channel selected_update_channel() { return selected(); }

void select_update_channel(update_channel channel) { selected() = channel; }

std::string installer_file_name(update_channel channel) {
  return channel == update_channel::beta ? "ZentlowInstallerBeta.exe" : "ZentlowInstaller_X.exe";
}

std::string installer_download_path(update_channel channel) { return "/installers/" + installer_file_name(channel); }

}  // namespace zt
