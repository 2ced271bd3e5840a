/*
 * Supplies the fixed default list of idle-activity patterns: site addresses and player or program
 * names, in lower case.
 */
#include "engine/default_idle_activities.h"

namespace zt {

std::vector<std::string> default_idle_activities() {
  return {"youtube.com",     "netflix.com",  "hulu.com",         "hangouts.google.com/hangouts/",
          "quicktime player", "vlc",          "facetime",         "wmplayer.exe",
          "mpc-hc.exe",       "mpc-hc64.exe", "iracingsim.exe",   "iracingsim64.exe"};
}

}  // namespace zt
