#pragma once
// The updater seams on Windows, with the uninstall records looked for under `uninstall_key`.

#include <memory>
#include <string>

#include "lifecycle/platform_updater.h"

namespace zt {

std::unique_ptr<platform_updater> make_windows_updater(std::wstring uninstall_key);

}  // namespace zt
