#pragma once
// The tray states the UI tick chooses; the tray maps each to its picture.

#include <cstdint>

namespace zt {

constexpr std::int32_t TRAY_STATE_NORMAL = 0;
constexpr std::int32_t TRAY_STATE_PAUSED = 1;
constexpr std::int32_t TRAY_STATE_STATUS_ERROR = 2;
constexpr std::int32_t TRAY_STATE_UNREAD_FEED = 3;
constexpr std::int32_t TRAY_STATE_BLOCKING = 4;
constexpr std::int32_t TRAY_STATE_FOCUS_SESSION = 5;
constexpr std::int32_t TRAY_STATE_TIMER = 6;

}  // namespace zt
