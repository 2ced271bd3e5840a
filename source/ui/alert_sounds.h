#pragma once
// The sound each alert balloon plays, chosen from the alert's text.

#include <string>

namespace zt {

// The sound file's name (in "zev/assets" under the program's folder) for `alert_text`: the
// first phrase the text contains decides, "Balance_Alert.wav" when none does. Empty when
// `sounds_on` is false.
std::string sound_for_alert(const std::string& alert_text, bool sounds_on);

// The pause-ended alert is shown without its sound.
bool is_silent_alert_sound(const std::string& sound);

}  // namespace zt
