/*
 * Tests time_zone_key_name_in on throwaway registry keys under HKEY_CURRENT_USER. Only a text
 * value named TimeZoneKeyName of at most 128 characters gives a name; anything else gives an empty
 * string, and a value of another type is logged. system_time_zone_key_name is compared with what
 * GetDynamicTimeZoneInformation reports.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/system_time_zone.h"
#include "support/log_entries.h"
#include "unit/windows/scratch_registry_key.h"
#include "windows/time_zone_key_name_windows.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

struct stored_value_case {
  const char* name;
  void (*store)(testing::scratch_registry_key& key);
  std::string expected;
};

TEST(WindowsTimeZone, KeyNameIsReadAsAPlainTextOfAtMost128Characters) {
  const stored_value_case cases[] = {
      {"a key name", [](auto& key) { key.set_text(L"TimeZoneKeyName", L"W. Europe Standard Time"); },
       "W. Europe Standard Time"},
      {"128 characters", [](auto& key) { key.set_text(L"TimeZoneKeyName", std::wstring(128, L'x')); },
       std::string(128, 'x')},
      {"129 characters", [](auto& key) { key.set_text(L"TimeZoneKeyName", std::wstring(129, L'x')); }, ""},
      {"a number", [](auto& key) { key.set_number(L"TimeZoneKeyName", 7); }, ""},
      {"no value", [](auto&) {}, ""},
      {"only another value", [](auto& key) { key.set_text(L"StandardName", L"Tokyo Standard Time"); }, ""},
  };
  for (const stored_value_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh key for each case, so no value carries over.
    testing::scratch_registry_key key;
    c.store(key);
    EXPECT_EQ(time_zone_key_name_in(HKEY_CURRENT_USER, key.path()), c.expected);
  }
}

TEST(WindowsTimeZone, AKeyNameOfAnotherTypeIsLogged) {
  testing::scratch_registry_key key;
  key.set_number(L"TimeZoneKeyName", 7);
  EXPECT_EQ(time_zone_key_name_in(HKEY_CURRENT_USER, key.path()), "");
  // Type 4 is the registry's REG_DWORD.
  EXPECT_TRUE(testing::debug_log_mentions(to_utf8(key.path()) + "\\TimeZoneKeyName is not a text value (type 4)"));
}

TEST(WindowsTimeZone, MissingKeyGivesNoName) {
  // A key that does not exist gives an empty name, not an error.
  EXPECT_EQ(time_zone_key_name_in(HKEY_CURRENT_USER, L"Software\\ZentlowTests\\no such key"), "");
}

// The system's own answer for its zone comes from the same registry key.
TEST(WindowsTimeZone, SystemKeyNameIsTheZoneTheSystemReports) {
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  ASSERT_NE(GetDynamicTimeZoneInformation(&zone), TIME_ZONE_ID_INVALID);
  const std::string expected = to_utf8(zone.TimeZoneKeyName);
  // An empty expected name would let an empty result pass.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(system_time_zone_key_name(), expected);
}

}  // namespace
}  // namespace zt
