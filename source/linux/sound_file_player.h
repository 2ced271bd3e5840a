#pragma once
// Plays an alert's sound file without waiting for it to end. A function, so that tests can
// listen instead of the sound card.

#include <functional>
#include <string>

namespace zt {

// Starts playing the file at `path`; false when the sound system refuses it.
using sound_file_player = std::function<bool(const std::string& path)>;

// The desktop's sound system (libcanberra, over PulseAudio or ALSA).
sound_file_player canberra_sound_player();

}  // namespace zt
