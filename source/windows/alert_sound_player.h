#pragma once
// Plays an alert's sound file without waiting for it to end. A function, so that tests can
// listen instead of the sound card.

#include <functional>
#include <string>

namespace zt {

// Starts playing the wave file at `path`; false when the system refuses it.
using alert_sound_player = std::function<bool(const std::wstring& path)>;

// The system's player (PlaySoundW); a file it cannot play stays silent, never the default sound.
alert_sound_player system_alert_sound_player();

}  // namespace zt
