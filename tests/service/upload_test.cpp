// What the client sends in: activity files, debug logs, time-zone events, Assistant posts.
#include <gtest/gtest.h>

#include <thread>

#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// Two lines: one built by activity_line, and one written by hand whose title is quoted because it
// holds a comma and doubled quotes, running from 09:05 to 09:35.
const std::string kFile =
    activity_line("chrome", "Inbox", "https://mail.example.com/", "2024-01-31 09:00:00",
                  "2024-01-31 09:05:00") +
    "code,1.80,,\"main.cpp, \"\"draft\"\"\",,2024-01-31 09:05:00,2024-01-31 09:35:00,,,,,\r\n";

// Each test gets an account of its own, seeded when the fixture is constructed, and reads back
// what the service stored for it.
class Upload : public ServiceTest {
 protected:
  httplib::Result upload(const std::string& account_key, const std::string& uuid,
                         const std::string& contents, bool gzipped) {
    return service().upload_activities(account_key, uuid, contents, gzipped);
  }
  json activities(const SeededAccount& account) {
    return service().activities(account.account_key);
  }

  SeededAccount account_ = service().seed_account();
};

// The parameter says whether the body is sent gzip-compressed.
class UploadFormats : public Upload, public ::testing::WithParamInterface<bool> {};

TEST_P(UploadFormats, StoresEveryLineAsARow) {
  const bool gzipped = GetParam();
  const json reply =
      json_of(upload(account_.account_key, "f1", gzipped ? gzip(kFile) : kFile, gzipped));
  // The result code is the first element of "c"; 0 means the upload was accepted.
  EXPECT_EQ(reply["c"][0], 0) << reply;
  const json rows = activities(account_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["application"], "chrome");
  EXPECT_EQ(rows[0]["extended_info"], "https://mail.example.com/");
  EXPECT_EQ(rows[0]["start"], "2024-01-31 09:00:00");
  EXPECT_EQ(rows[0]["end"], "2024-01-31 09:05:00");
  // Neither value appears in kFile, so they come with the upload request, not from the file.
  EXPECT_EQ(rows[0]["computer_name"], "DESK-1");
  EXPECT_EQ(rows[0]["os_username"], "robin");
  EXPECT_EQ(rows[0]["file_uuid"], "f1");
  // The quoted field is unquoted: the outer quotes go and each doubled quote becomes one.
  EXPECT_EQ(rows[1]["title"], "main.cpp, \"draft\"");
  // From 09:05:00 to 09:35:00 is 30 minutes, that is 1800 seconds.
  EXPECT_EQ(rows[1]["duration_seconds"], 1800);
}

INSTANTIATE_TEST_SUITE_P(Compression, UploadFormats, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ztg" : "ztc"; });

// A repeated file_uuid is acknowledged with code 0 but stores no rows; the same uuid under another
// account is stored again, so files are told apart per account.
TEST_F(Upload, SameFileUuidIsStoredOncePerAccount) {
  EXPECT_EQ(json_of(upload(account_.account_key, "f1", kFile, false))["stored_rows"], 2);
  const json again = json_of(upload(account_.account_key, "f1", kFile, false));
  EXPECT_EQ(again["c"][0], 0) << "a retried upload is acknowledged";
  EXPECT_EQ(again["stored_rows"], 0);
  EXPECT_EQ(activities(account_).size(), 2u);

  const auto mirror = service().seed_account();
  EXPECT_EQ(result_code_of(upload(mirror.account_key, "f1", kFile, false)), 0);
  EXPECT_EQ(activities(mirror).size(), 2u);
}

// A request posted to /collect, given as form fields and file parts, with a text its error must
// contain.
struct BadUpload {
  const char* name;
  FormFields fields;
  httplib::MultipartFormDataItems files;
  const char* error;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadUpload& c, std::ostream* out) { *out << c.name; }

class RejectsUpload : public Upload, public ::testing::WithParamInterface<BadUpload> {};

// Every rejection answers code 1 with an "error" text and stores nothing, not even the valid lines
// before a bad one.
TEST_P(RejectsUpload, WithResultCodeOneAndStoresNothing) {
  const json reply = json_of(
      service().post_form("/collect", account_.account_key, GetParam().fields, GetParam().files));
  EXPECT_EQ(reply["c"][0], 1) << reply;
  EXPECT_NE(reply["error"].get<std::string>().find(GetParam().error), std::string::npos) << reply;
  EXPECT_TRUE(activities(account_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RejectsUpload,
    ::testing::Values(
        BadUpload{"no_file", {{"gz", "0"}, {"file_uuid", "u"}}, {}, "\"file\" part"},
        BadUpload{"no_uuid", {{"gz", "0"}}, {{"file", kFile, "u.ztc", ""}}, "\"file_uuid\""},
        BadUpload{"invalid_gzip",
                  {{"gz", "1"}, {"file_uuid", "u"}},
                  {{"file", kFile, "u.ztg", ""}},
                  "Invalid gzip data"},
        BadUpload{"truncated_gzip",
                  {{"gz", "1"}, {"file_uuid", "u"}},
                  {{"file", gzip(kFile).substr(0, 30), "u.ztg", ""}},
                  "Invalid gzip data"},
        BadUpload{"malformed_line",
                  {{"gz", "0"}, {"file_uuid", "u"}},
                  {{"file", kFile + "half,a,line\r\n", "u.ztc", ""}},
                  "Malformed activity file: line 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The multipart body never reaches its closing boundary, so it is answered with HTTP 400 rather
// than a result code. The 33 MiB file is expected to be refused with 413 and nothing stored.
TEST_F(Upload, BrokenRequestsGetAnHttpError) {
  const auto broken = service().client()->Post(
      "/collect", "--x\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb",
      "multipart/form-data; boundary=x");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 400);

  const auto oversized =
      upload(account_.account_key, "big", std::string(33 * 1024 * 1024, 'a'), false);
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  EXPECT_TRUE(activities(account_).empty());
}

// Eight threads upload at once, each under its own file uuid and computer name. Codes start at -1
// so a thread whose request got no reply fails the comparison; each thread writes only its own
// slot.
TEST_F(Upload, ConcurrentClientsAreAllStored) {
  constexpr int kClients = 8;
  std::vector<std::thread> clients;
  std::vector<int> codes(kClients, -1);
  for (int i = 0; i < kClients; ++i) {
    // One computer each: the same rows from one computer would be duplicates.
    clients.emplace_back([&, i] {
      const auto reply = service().upload_activities(
          account_.account_key, "file-" + std::to_string(i), gzip(kFile), true,
          {{"computer_name", "DESK-" + std::to_string(i)}});
      if (reply) {
        codes[i] = json::parse(reply->body)["c"][0];
      }
    });
  }
  for (auto& client : clients) {
    client.join();
  }
  EXPECT_EQ(codes, std::vector<int>(kClients, 0));
  // Each client's file holds two lines.
  EXPECT_EQ(activities(account_).size(), 2u * kClients);
}

// A log posted with a valid key is accepted with code 0 and kept with its text and the computer
// name; a post without the debug_log field gets code 1.
TEST_F(Upload, DebugLogIsKeptForAValidAccountKeyOnly) {
  EXPECT_EQ(
      json_of(service().post_form("/debug_log", account_.account_key,
                                  {{"debug_log", "20240131T142501:2:[pusher]shove\n"}}))["c"][0],
      0);
  EXPECT_EQ(result_code_of(service().post_form("/debug_log", account_.account_key, {})), 1);
  // The client checks only the status of this exchange: a refusal must not read as 200.
  for (const std::string& key : {std::string(), std::string("0123456789abcdef")}) {
    const auto refused = service().post_form("/debug_log", key, {{"debug_log", "x"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401) << "key \"" << key << "\"";
    EXPECT_EQ(result_code_of(refused), 4);
  }
  const json logs =
      service().control("GET", "/control/accounts/" + account_.account_key)["debug_logs"];
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"], "20240131T142501:2:[pusher]shove\n");
  EXPECT_EQ(logs[0]["computer_name"], "DESK-1");
}

// Time-zone events are posted with the account's data key, not its account key, and answered 201.
TEST_F(Upload, TimezoneEventIsStoredAndAnswered201) {
  const json event{
      {"user_client_event",
       {{"details", {{"timezone", "W. Europe Standard Time"}, {"timezone_format", "windows"}}},
        {"event_description", "timezone_update"},
        {"start_time", 1706707501.25}}}};
  const auto reply =
      service().post_json("/api/resource/user_client_events", account_.data_key, event);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 201);
  const json events =
      service().control("GET", "/control/accounts/" + account_.account_key)["timezone_events"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["timezone"], "W. Europe Standard Time");
  EXPECT_EQ(events[0]["event_description"], "timezone_update");
  // The fractional part of start_time is kept.
  EXPECT_DOUBLE_EQ(events[0]["start_time"].get<double>(), 1706707501.25);

  const auto wrong_key = service().post_json("/api/resource/user_client_events", "wrong", event);
  ASSERT_TRUE(wrong_key);
  EXPECT_EQ(wrong_key->status, 401);
  // An array body, and an event without details or description, are both expected to get 400.
  for (const json& bad : {json::array(), json{{"user_client_event", {{"start_time", 1}}}}}) {
    const auto rejected =
        service().post_json("/api/resource/user_client_events", account_.data_key, bad);
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->status, 400) << bad;
  }
}

// Assistant posts are stored as sent, with their path and body, answered 201 with code 0; an empty
// key gets 401.
TEST_F(Upload, AssistantPostsAreStoredAndAcknowledged) {
  const json body{{"focus_session_id", 3}, {"rating", 4}};
  const auto reply =
      service().post_json("/ts_client/update-focus-session", account_.data_key, body);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(json::parse(reply->body)["c"][0], 0);
  const json posts =
      service().control("GET", "/control/accounts/" + account_.account_key)["assistant_posts"];
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["path"], "/ts_client/update-focus-session");
  EXPECT_EQ(posts[0]["body"], body);

  const auto anonymous = service().post_json("/ts_client/feedback", "", body);
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
}

}  // namespace
}  // namespace zentlow_service::testing
