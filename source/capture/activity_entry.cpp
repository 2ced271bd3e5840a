#include "capture/activity_entry.h"

#include <initializer_list>
#include <stdexcept>

#include "core/debug_log.h"

namespace zt {
namespace {

// The service ends a record at every CR LF, even inside a quoted field, so a text holding one
// (a window title may) would split its record and make the whole file unreadable there. Such a
// line break is kept as the bare line feed the service reads as part of the field: the CRs
// before a line feed go, so that none can come to stand before it.
std::string without_record_ends(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      while (!kept.empty() && kept.back() == '\r') kept.pop_back();
    }
    kept += c;
  }
  return kept;
}

// A field holding a double quote or a comma is quoted, its double quotes doubled; line breaks
// stay unquoted, as the service reads them.
std::string csv_field(const std::string& raw) {
  const std::string text = without_record_ends(raw);
  if (text.find_first_of("\",") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

bool is_continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// Well-formed UTF-8 (RFC 3629): shortest forms only, no surrogates, nothing past U+10FFFF.
// Every code point is accepted, those outside the Basic Multilingual Plane (emoji in window
// titles) included.
bool is_valid_utf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    std::size_t length = 0;
    // The range the first continuation byte must fall in; it rules out overlong forms,
    // surrogates and code points above U+10FFFF.
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xbf;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      if (lead == 0xe0) second_low = 0xa0;
      if (lead == 0xed) second_high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      if (lead == 0xf0) second_low = 0x90;
      if (lead == 0xf4) second_high = 0x8f;
    } else {
      return false;
    }
    if (size - i < length) return false;
    if (length > 1 && (bytes[i + 1] < second_low || bytes[i + 1] > second_high)) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!is_continuation(bytes[i + k])) return false;
    }
    i += length;
  }
  return true;
}

std::string joined_line(std::initializer_list<std::string> fields) {
  std::string line;
  const char* separator = "";
  for (const std::string& field : fields) {
    line += separator;
    line += field;
    separator = ",";
  }
  return line + "\r\n";
}

}  // namespace

std::string activity_entry::to_csv() const {
  try {
    const std::string line = joined_line({csv_field(application_name), csv_field(version), csv_field(first_reserved),
                                          csv_field(window_title), csv_field(extended_info),
                                          time_to_api_string(start_time), time_to_api_string(end_time),
                                          csv_field(second_reserved), "", "", "", ""});
    if (!is_valid_utf8(line)) {
      write_debug_log("[activity_entry:to_csv] Invalid entry! " + line, log_level::errors);
      throw std::runtime_error("activity entry is not valid UTF-8");
    }
    return line;
  } catch (...) {
    const time_point unset = invalid_time();
    write_debug_log(std::string("[activity_entry:to_csv] time_to_api_string threw, started invalid: ") +
                        (start_time == unset ? "1" : "0") + ", completed invalid: " + (end_time == unset ? "1" : "0"),
                    log_level::errors);
    throw;
  }
}

void activity_entry::reset() {
  for (std::string* text : {&application_name, &computer_name, &extended_info, &user_name, &process_name,
                            &first_reserved, &version, &window_title}) {
    text->clear();
  }
  start_time = invalid_time();
  end_time = invalid_time();
}

}  // namespace zt
