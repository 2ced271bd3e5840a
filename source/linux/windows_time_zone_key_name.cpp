#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "linux/iana_time_zone.h"

namespace zt {

std::string windows_time_zone_key_name(const std::string& iana_zone) {
  if (iana_zone.empty()) return std::string();
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString windows_id;
  icu::TimeZone::getWindowsID(icu::UnicodeString::fromUTF8(iana_zone), windows_id, status);
  std::string name;
  if (U_SUCCESS(status)) windows_id.toUTF8String(name);
  return name;
}

}  // namespace zt
