/*
 * Picks an alert's sound by a case-sensitive substring search of its text against an ordered rule
 * table, and tells which sounds are played silently.
 */
#include "ui/alert_sounds.h"

#include <array>

namespace zt {

namespace {

struct alert_sound_rule {
  const char* phrase;
  const char* sound;
};

constexpr const char* default_sound = "Balance_Alert.wav";
constexpr const char* unpause_sound = "Unpause.wav";

// Tried in order; the first phrase found wins.
constexpr std::array<alert_sound_rule, 14> alert_sound_rules = {{
    {"Your Devav Oror goal today is", "Morning_Forecast.wav"},
    {"How was your", "End_Of_Day_Report.wav"},
    {"Time to refocus!", "Distracted.wav"},
    {"You have a meeting at", "Meeting_Soon.wav"},
    {"You hit your ", "Focus_Goal_Hit.wav"},
    {"Starting Automatic Focus Session", "Focus_Session_Start.wav"},
    {"Focus session ended", "End_Of_Session_Report.wav"},
    {"Almost there! Here's an inspirational thought", "New_Feature_End_Of_Day_Encouragement.wav"},
    {"Is it time to take a break?", default_sound},
    {"on work during your downtime", default_sound},
    {"Time flies. Good thing", default_sound},
    {"You're in a Focus Zone!", "Focus_Zone.wav"},
    {"unpaused", unpause_sound},
    {"It's Break time", default_sound},
}};

}  // namespace

std::string sound_for_alert(const std::string& alert_text, bool sounds_on) {
  if (!sounds_on) return {};
  for (const alert_sound_rule& rule : alert_sound_rules) {
    // The order decides: a text that holds both "Time to refocus!" and "You hit your " gets
    // Distracted.wav. "Focus session unpaused" matches only "unpaused", and is_silent_alert_sound
    // then reports that rule's sound as silent.
    if (alert_text.find(rule.phrase) != std::string::npos) return rule.sound;
  }
  return default_sound;
}

// An empty name, which sound_for_alert gives when sounds are off, is silent too.
bool is_silent_alert_sound(const std::string& sound) { return sound.empty() || sound == unpause_sound; }

}  // namespace zt
