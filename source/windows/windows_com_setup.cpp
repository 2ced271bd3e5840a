#include "windows/windows_com_setup.h"

#include <objbase.h>

#include <mutex>
#include <string>
#include <thread>

#include "core/debug_log.h"

namespace zt {
namespace {

struct live_probes {
  std::mutex mutex;
  int count = 0;
  // COM initialisation belongs to a thread: only the thread that made it may undo it.
  std::thread::id initialised_on;
};

live_probes& probes() {
  static live_probes instance;
  return instance;
}

void log_failure(const char* what, HRESULT result) {
  write_debug_log(std::string("[windows_grabber]") + what + std::to_string(static_cast<long>(result)),
                  log_level::warnings);
}

// CoInitializeSecurity may be called once per process: a later set-up (after the count fell
// to zero) fails here and leaves the count at zero, as a first failure would.
bool initialise_com() {
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(result)) {
    log_failure("Failed to initialize COM library. Error code = ", result);
    return false;
  }
  result = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                                nullptr, EOAC_NONE, nullptr);
  if (FAILED(result)) {
    log_failure("Failed to initialize security. Error code = ", result);
    CoUninitialize();
    return false;
  }
  return true;
}

}  // namespace

windows_com_setup::windows_com_setup() {
  live_probes& live = probes();
  std::lock_guard<std::mutex> lock(live.mutex);
  if (live.count == 0) {
    if (!initialise_com()) return;
    live.initialised_on = std::this_thread::get_id();
  }
  ++live.count;
  counted_ = true;
}

windows_com_setup::~windows_com_setup() {
  live_probes& live = probes();
  std::lock_guard<std::mutex> lock(live.mutex);
  if (!counted_ || --live.count > 0) return;
  if (live.initialised_on == std::this_thread::get_id()) {
    CoUninitialize();
  } else {
    write_debug_log("[windows_grabber]COM stays initialised: the last probe ended on another thread",
                    log_level::warnings);
  }
}

}  // namespace zt
