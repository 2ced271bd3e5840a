#pragma once
// Which picture the tray icon shows for each tray state the UI tick chooses.

#include <cstdint>

namespace zt {

// Icon resources; the normal one is also the program's and the balloons' icon.
constexpr int tray_icon_normal = 108;
constexpr int tray_icon_paused = 109;
constexpr int tray_icon_attention = 123;
constexpr int tray_icon_session = 129;

// States 0 to 6: normal, paused, status error, unread feed, blocking set by the service,
// focus session, timer. Any other number shows the normal picture.
int tray_icon_for_state(std::int32_t tray_state);

}  // namespace zt
