/*
 * Hands out a player that starts a wave file asynchronously through PlaySoundW.
 */
#include "windows/alert_sound_player.h"

#include <windows.h>
#include <mmsystem.h>

namespace zt {

alert_sound_player system_alert_sound_player() {
  return [](const std::wstring& path) {
    return PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
  };
}

}  // namespace zt
