#pragma once
// A puller of this process: the service over the network, its events to the UI, its message
// codes to the updater and the focus manager.

#include <memory>

#include "engine/puller.h"

namespace zt {

std::unique_ptr<puller> make_process_puller();

}  // namespace zt
