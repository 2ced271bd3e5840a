#include "ui/tray_icon_rules.h"

#include <array>

namespace zt {

int tray_icon_for_state(std::int32_t tray_state) {
  static constexpr std::array<int, 7> icons = {
      tray_icon_normal,     // normal
      tray_icon_paused,     // paused or logging disabled
      tray_icon_attention,  // status error
      tray_icon_attention,  // unread feed item
      tray_icon_normal,     // blocking set by the service
      tray_icon_session,    // focus session
      tray_icon_session,    // timer
  };
  if (tray_state < 0 || static_cast<std::size_t>(tray_state) >= icons.size()) return tray_icon_normal;
  return icons[static_cast<std::size_t>(tray_state)];
}

}  // namespace zt
