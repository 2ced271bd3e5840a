/*
 * Checks sound_for_alert, which maps an alert's text to a wav file name by looking for known
 * phrases. It falls back to Balance_Alert.wav, and it returns an empty name when sounds are off.
 */
#include "ui/alert_sounds.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

struct sound_case {
  const char* alert;
  const char* sound;
};

TEST(AlertSounds, TheFirstPhraseFoundChoosesTheSound) {
  // Matching is case-sensitive and the first phrase in the function's order wins. The week report
  // contains "Time to refocus!" yet gets the end-of-day sound, while "focus session ended." and
  // "You hit yourself" fall through to the default.
  const sound_case cases[] = {
      {"Your Devav Oror goal today is 6 hours", "Morning_Forecast.wav"},
      {"How was your day?", "End_Of_Day_Report.wav"},
      {"How was your week? Time to refocus!", "End_Of_Day_Report.wav"},
      {"Time to refocus!", "Distracted.wav"},
      {"You have a meeting at 10:00", "Meeting_Soon.wav"},
      {"You hit your focus goal", "Focus_Goal_Hit.wav"},
      {"You hit yourself", "Balance_Alert.wav"},
      {"Starting Automatic Focus Session", "Focus_Session_Start.wav"},
      {"Focus session ended.", "End_Of_Session_Report.wav"},
      {"Focus session started.", "Balance_Alert.wav"},
      {"focus session ended.", "Balance_Alert.wav"},
      {"Almost there! Here's an inspirational thought: go on", "New_Feature_End_Of_Day_Encouragement.wav"},
      {"You're in a Focus Zone!", "Focus_Zone.wav"},
      {"Zentlow is now unpaused.", "Unpause.wav"},
      {"It's Break time", "Balance_Alert.wav"},
      {"", "Balance_Alert.wav"},
  };
  for (const sound_case& c : cases) EXPECT_EQ(sound_for_alert(c.alert, true), c.sound) << c.alert;
}

TEST(AlertSounds, SoundsOffSilencesEveryAlertAndThePauseEndIsAlwaysSilent) {
  EXPECT_EQ(sound_for_alert("Focus session ended.", false), "");
  EXPECT_TRUE(is_silent_alert_sound(sound_for_alert("Focus session ended.", false)));
  // The unpause alert gets a silent sound even with sounds on.
  EXPECT_TRUE(is_silent_alert_sound(sound_for_alert("Zentlow is now unpaused.", true)));
  EXPECT_FALSE(is_silent_alert_sound(sound_for_alert("Focus session ended.", true)));
}

}  // namespace
}  // namespace zt
