#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/system_time_zone.h"
#include "linux/iana_time_zone.h"

namespace zt {
namespace {

TEST(SystemTimeZone, MapsIanaZonesToWindowsKeyNames) {
  struct mapping {
    const char* iana;
    const char* windows;
  };
  const mapping cases[] = {{"Europe/Berlin", "W. Europe Standard Time"},
                           {"America/New_York", "Eastern Standard Time"},
                           {"Asia/Kolkata", "India Standard Time"},
                           {"Asia/Calcutta", "India Standard Time"},
                           {"Etc/UTC", "UTC"},
                           {"Not/A_Zone", ""},
                           {"", ""}};
  for (const mapping& c : cases) EXPECT_EQ(windows_time_zone_key_name(c.iana), c.windows) << c.iana;
}

TEST(SystemTimeZone, TheTzVariableNamesTheHostZone) {
  const char* forms[] = {"Australia/Sydney", ":Australia/Sydney", "/usr/share/zoneinfo/Australia/Sydney"};
  for (const char* tz : forms) {
    setenv("TZ", tz, 1);
    EXPECT_EQ(host_iana_time_zone(), "Australia/Sydney") << tz;
    EXPECT_EQ(system_time_zone_key_name(), "AUS Eastern Standard Time") << tz;
  }
  unsetenv("TZ");
}

}  // namespace
}  // namespace zt
