#include "windows/display_power_state.h"

#include <atomic>

namespace zt {

namespace {
std::atomic<bool> display_off{false};
}  // namespace

bool display_powered_off() { return display_off.load(); }

void set_display_powered_off(bool off) { display_off.store(off); }

}  // namespace zt
