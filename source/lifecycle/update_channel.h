#pragma once
// Which of the service's installers an update fetches: the release or the beta. One channel
// is selected per process; the update-check offer and the service's messages select it.

#include <string>

namespace zt {

enum class update_channel { release, beta };

// Release until something selects another. Any thread.
update_channel selected_update_channel();
void select_update_channel(update_channel channel);

// The installer's file name, "ZentlowInstaller_X.exe" or "ZentlowInstallerBeta.exe".
std::string installer_file_name(update_channel channel);
// Where the service's web host offers that installer.
std::string installer_download_path(update_channel channel);

}  // namespace zt
