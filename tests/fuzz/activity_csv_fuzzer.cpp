// The activity record's CSV line: a record built from any texts and times either cannot be
// written (the scanner drops it) or is one line that the service reads back with the same
// fields.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "activity_csv.h"
#include "capture/activity_entry.h"
#include "core/time_utils.h"
#include "fuzz/fuzz_support.h"

namespace {

// 1970 to 2200: the times a clock can show, and the range the service's form has digits for.
constexpr zt::time_point latest_time = 7'258'118'400LL * zt::ticks_per_second;

std::string without_carriage_returns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// A text reads back whole, but for the CRs of its line breaks: a CR LF would end the record.
bool same_text(const std::string& read, const std::string& written) {
  return read.find("\r\n") == std::string::npos && read.size() <= written.size() &&
         without_carriage_returns(read) == without_carriage_returns(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  zt::activity_entry entry;
  entry.start_time = input.ConsumeIntegralInRange<zt::time_point>(0, latest_time);
  entry.end_time = input.ConsumeIntegralInRange<zt::time_point>(0, latest_time);
  entry.application_name = input.ConsumeRandomLengthString();
  entry.version = input.ConsumeRandomLengthString();
  entry.window_title = input.ConsumeRandomLengthString();
  entry.extended_info = input.ConsumeRemainingBytesAsString();

  std::string line;
  try {
    line = entry.to_csv();
  } catch (const std::exception&) {
    return 0;  // refused records are dropped by the scanner
  }
  std::vector<zentlow_service::ActivityRow> rows;
  try {
    rows = zentlow_service::parse_activity_csv(line, 2);
  } catch (const zentlow_service::CsvError& error) {
    if (entry.end_time >= entry.start_time) {
      std::fprintf(stderr, "%s\n", error.what());
      zt::fuzzing::require(false, "the service cannot read a line the client wrote");
    }
    return 0;
  }
  zt::fuzzing::require(rows.size() == 1, "one record reads back as another number of rows");
  const zentlow_service::ActivityRow& row = rows.front();
  zt::fuzzing::require(same_text(row.application, entry.application_name) && same_text(row.version, entry.version) &&
                           same_text(row.title, entry.window_title) &&
                           same_text(row.extended_info, entry.extended_info),
                       "a record's texts read back changed");
  zt::fuzzing::require(row.start_time == zt::time_to_api_string(entry.start_time) &&
                           row.end_time == zt::time_to_api_string(entry.end_time),
                       "a record's times read back changed");
  return 0;
}
