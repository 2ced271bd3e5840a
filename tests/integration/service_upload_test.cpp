// What the client sends to the local service: activity files (compressed or not, to the
// account or a mirror), the debug log and time-zone changes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "core/file_contents.h"
#include "integration/client_fixture.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

// Two CSV lines ending in CRLF. The second has a quoted title containing a comma and a URL, so the
// checks below show that the comma survives and that the URL lands in extended_info.
const std::string activity_lines =
    "editor,1.2,,Notes,,2024-01-31 14:25:01,2024-01-31 14:26:01,,,,,\r\n"
    "browser,120.0,,\"Docs, draft\",https://docs.example/a,2024-01-31 14:26:01,2024-01-31 14:28:01,,,,,\r\n";

// Compresses test data into a buffer 64 bytes larger than the input, since gzip output for short
// text can exceed it. size goes in as the capacity and is read back as the number of bytes
// written.
std::string gzip(const std::string& text) {
  std::vector<std::uint8_t> buffer(text.size() + 64);
  std::size_t size = buffer.size();
  EXPECT_TRUE(compress_string_gzip(text.c_str(), buffer.data(), size));
  return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

// Wraps the control query for the activity rows stored under an account.
class ServiceUpload : public ClientTest {
 protected:
  json activities(const std::string& account_key) {
    return local.control.activities(account_key);
  }
};

TEST_F(ServiceUpload, ActivityFilesReachTheAccountOrTheMirror) {
  // A second account serves as the mirror; upload_activity_log takes the target key explicitly.
  const seeded_account mirror = local.control.create_account();
  const std::string folder = make_scratch_folder("activities");
  // The name before the extension becomes file_uuid. .ztg marks gzip content and .ztc marks plain
  // content.
  const std::string compressed = folder + "/0f8fad5b-d9cb-469f-a165-70867728950e.ztg";
  const std::string plain = folder + "/1b4e28ba-2fa1-11d2-883f-0016d3cca427.ztc";
  write_file(compressed, gzip(activity_lines));
  write_file(plain, activity_lines);

  api::upload_activity_log(compressed, local.service_host, account.account_key);
  api::upload_activity_log(plain, local.service_host, mirror.account_key);

  // Two rows per file, one for each CSV line.
  const json own = activities(account.account_key);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].at("file_uuid"), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(own[1].at("title"), "Docs, draft");
  EXPECT_EQ(own[1].at("extended_info"), "https://docs.example/a");
  const json mirrored = activities(mirror.account_key);
  ASSERT_EQ(mirrored.size(), 2u);
  EXPECT_EQ(mirrored[0].at("file_uuid"), "1b4e28ba-2fa1-11d2-883f-0016d3cca427");

  // A file that is not what its name says is refused with the service's message.
  const std::string broken = folder + "/2c5ea4c0-4067-11e9-8bad-9b1deb4d3b7d.ztg";
  write_file(broken, activity_lines);
  // Only the base Exception is required; its subclass and message are not pinned here.
  EXPECT_THROW(api::upload_activity_log(broken, local.service_host, account.account_key),
               ZIRudo::Network::Exception);
  try {
    // The key is unknown to the service, so the upload must end as InvalidKey. Reaching the empty
    // catch is the pass.
    api::upload_activity_log(plain, local.service_host, "0123abcd");
    FAIL() << "an unknown account key was accepted";
  } catch (const ZIRudo::Network::InvalidKey&) {
  }
}

TEST_F(ServiceUpload, DebugLogAndTimeZone) {
  // Sets the computer name so the stored debug log record can be matched by it.
  settings.system.update([](system_description& system) { system.computer_name = "DESK-3"; });
  // No key is passed, yet the record is read back under the fixture account below.
  api::upload_debug_log("20240131T142501:2:first line\n");
  api::upload_tz_event(account.data_key, {"W. Europe Standard Time", 1706707501.5});

  const json snapshot = local.control.account(account.account_key);
  ASSERT_EQ(snapshot.at("debug_logs").size(), 1u);
  EXPECT_EQ(snapshot.at("debug_logs")[0].at("text"), "20240131T142501:2:first line\n");
  EXPECT_EQ(snapshot.at("debug_logs")[0].at("computer_name"), "DESK-3");
  ASSERT_EQ(snapshot.at("timezone_events").size(), 1u);
  // The stored event holds fields the test did not pass: timezone_format "windows" and
  // event_description "timezone_update". The fractional start time is kept.
  EXPECT_EQ(snapshot.at("timezone_events")[0],
            json::parse(R"({"timezone":"W. Europe Standard Time","timezone_format":"windows",
                "event_description":"timezone_update","start_time":1706707501.5})"));

  // An unknown key is refused as UnexpectedHTTPCode.
  EXPECT_THROW(api::upload_tz_event("no-such-key", {"UTC", 0}), ZIRudo::Network::UnexpectedHTTPCode);
}

}  // namespace
}  // namespace zt::testing
