// What each service operation puts on the wire: method, host, path, headers, and either the
// form with the six common parameters or a raw body (never both), as the recording server
// received it over TLS.
#include <functional>
#include <map>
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

// web routes through settings.url, api through settings.api_url, and caller through the host
// handed to the call itself.
enum class host_kind { web, api, caller };

struct wire_case {
  const char* name;
  // Every call receives the recording server's host, but only caller-routed operations use it.
  std::function<void(const std::string& recorder_host)> call;
  host_kind host;
  canned_response response;
  std::string method;
  // Includes any query string; the answer is registered under the part before '?'.
  std::string target;
  std::map<std::string, std::string> headers;  // exact values; "Authorization" absent unless here
  // When true, a multipart form is expected and the raw body must be empty; when false, the form
  // must be empty and body is compared.
  bool sends_form;
  std::map<std::string, std::string> form_extras;  // beside the common parameters
  std::string body;                                // the raw body when no form is sent
};

const std::string ok = R"({"c":[0,"ok"]})";
const std::string activated = R"({"c":[0,"ok"],"account_key":"A2","data_key":"D2"})";
const std::string block_list =
    R"({"c":[0,"ok"],"blocking_enabled":true,"block_list":[],"extended_domain_list":[]})";
// The computer parts of the activation forms, matching the system description set in SetUp.
const std::map<std::string, std::string> computer = {{"computer[brand]", "Acme"},
                                                     {"computer[make]", "x64-based PC"},
                                                     {"computer[model]", "Model 7"},
                                                     {"computer[platform_version]", "10.0.19045"}};

// std::map::insert never overwrites, so on a shared key the value in `first` wins. For example,
// {a:1} merged with {a:2, b:3} gives {a:1, b:3}.
std::map<std::string, std::string> merged(std::map<std::string, std::string> first,
                                          const std::map<std::string, std::string>& second) {
  first.insert(second.begin(), second.end());
  return first;
}

class WireFormat : public ClientTest {
 protected:
  // Every case relies on this system description and on the stored account key K1, except uploads,
  // which pass their own key.
  void SetUp() override {
    ClientTest::SetUp();
    // user, computer, manufacturer, system type, model, operating-system version
    settings.system.set({"ann", "DESK-7", "Acme", "x64-based PC", "Model 7", "10.0.19045"});
    settings.account_key.set("K1");
  }

  // Only the host the operation should use reaches the recording server; a wrong choice
  // ends at a closed port.
  void route(host_kind host) {
    // Sending the wrong host to a closed port turns a wrong choice into a call failure, which the
    // ASSERT_NO_THROW in the loop catches.
    const std::string recorder = local.recorder.host();
    settings.url.set(host == host_kind::web ? recorder : closed_host());
    settings.api_url.set(host == host_kind::api ? recorder : closed_host());
  }

  // The six parameters every form exchange carries. The account key is K1, or K9 for the
  // caller-routed upload.
  std::map<std::string, std::string> common_form(const std::string& account_key) const {
    return {{"account_key", account_key}, {"computer_name", "DESK-7"}, {"os_username", "ann"},
            {"client_version", "3.4.0.9"}, {"os_id", "1"},             {"data_version", "2"}};
  }
};

TEST_F(WireFormat, EveryOperationSendsItsExchange) {
  // All the files these cases read or write live in one scratch folder.
  const std::string folder = make_scratch_folder("wire");
  const std::string activity_file = folder + "/abc.ztg";
  // The explicit length 10 keeps the embedded NUL byte, which the C-string constructor alone would
  // stop at.
  write_file(activity_file, std::string("\x1f\x8b\x08\0binary", 10));
  // Compared with the expected focus form below: booleans are sent as "1" or "0", numbers as
  // decimal text, and unknown_option and focus_session_name_typo do not appear at all.
  const json options = {{"focus_session_apps_sites", true},
                        {"focus_session_block_comms", false},
                        {"focus_session_block_apps_sites", true},
                        {"focus_session_name", "Deep work"},
                        {"focus_session_sentiment", -3},
                        {"focus_session_sentiment_set", "moods"},
                        {"duration_unit", "minutes"},
                        {"v2_project_id", 4294967297u},
                        {"task_id", 12},
                        {"is_timer", false},
                        {"unknown_option", "dropped"},
                        {"focus_session_name_typo", 1}};
  // In the end_focus case this object is passed but the expected form holds only end_focus, so
  // neither these values nor the duration are sent.
  const json wrongly_typed = {{"focus_session_apps_sites", 1}, {"task_id", "12"}, {"is_timer", "no"}};
  const std::map<std::string, std::string> accept = {{"Accept", "application/json"}};
  // The expected value is "Bearer: D1", with the colon, byte for byte.
  const std::map<std::string, std::string> bearer_json = {
      {"Authorization", "Bearer: D1"},
      {"Accept", "application/json"},
      {"Content-Type", "application/json; charset=utf-8"}};

  // Among these cases, an empty username drops the username, password and code altogether, and an
  // empty code drops only two_factor_auth_code. Activation by token sends a JSON body instead of a
  // form. upload_debug_log expects no Accept header of application/json.
  const std::vector<wire_case> cases = {
      {"download_file", [&](const std::string&) { api::download_file("/installers/setup.exe", folder + "/setup.exe"); },
       host_kind::web, {200, "MZ", {}}, "GET", "/installers/setup.exe", {}, false, {}, ""},
      {"perform_activate with password",
       [](const std::string&) { api::perform_activate("u@example.com", "pw", "123456", ""); },
       host_kind::web, {200, activated, {}}, "POST", "/activate", accept, true,
       merged(computer, {{"username", "u@example.com"}, {"password", "pw"}, {"two_factor_auth_code", "123456"}}), ""},
      {"perform_activate without code",
       [](const std::string&) { api::perform_activate("u@example.com", "pw", "", ""); }, host_kind::web,
       {200, activated, {}}, "POST", "/activate", accept, true,
       merged(computer, {{"username", "u@example.com"}, {"password", "pw"}}), ""},
      {"perform_activate with password only",
       [](const std::string&) { api::perform_activate("", "pw", "123456", ""); }, host_kind::web,
       {200, activated, {}}, "POST", "/activate", accept, true, computer, ""},
      {"activate_enterprise", [](const std::string&) { api::activate_enterprise("TEAM-1"); },
       host_kind::web, {200, activated, {}}, "POST", "/activate", accept, true,
       merged(computer, {{"enterprise_team_key", "TEAM-1"}}), ""},
      {"activate_silent", [](const std::string&) { api::activate_silent(); }, host_kind::web,
       {200, activated, {}}, "POST", "/activate", accept, true, computer, ""},
      {"activate_with_token", [](const std::string&) { api::activate_with_token("T-1"); },
       host_kind::web, {200, activated, {}}, "POST", "/zev/activation",
       {{"Accept", "application/json"}, {"Content-Type", "application/json"}}, false, {},
       R"({"client_version":"3.4.0.9","computer":{"brand":"Acme","make":"x64-based PC","model":"Model 7","platform_version":"10.0.19045"},"computer_name":"DESK-7","os_id":"1","os_username":"ann","token":"T-1"})"},
      {"get_released_client_version", [](const std::string&) { api::get_released_client_version(); },
       host_kind::web,
       {200, R"({"c":[0,"ok"],"current_client_version":{"major":3,"minor":4,"revision":1,"build":2}})", {}},
       "POST", "/client_version/zev", accept, true, {{"environment", "1"}}, ""},
      {"get_browser_support_list", [](const std::string&) { api::get_browser_support_list(); },
       host_kind::web, {200, R"({"browsers":[]})", {}}, "GET",
       "/api/client_browser_support?os_id=1&browser_support_version=1", accept, false, {}, ""},
      {"get_messages", [](const std::string&) { api::get_messages(); }, host_kind::api,
       {200, R"({"c":[0,"ok"],"messages":[]})", {}}, "POST", "/messages", accept, true, {}, ""},
      {"get_config", [](const std::string&) { api::get_config(); }, host_kind::api,
       {200, R"({"c":[0,"ok"],"config":{}})", {}}, "POST", "/config", accept, true, {}, ""},
      {"get_alerts", [](const std::string&) { api::get_alerts(); }, host_kind::web,
       {200, R"({"c":[0,"ok"],"alerts":[]})", {}}, "POST", "/api/alerts", accept, true, {}, ""},
      {"upload_tz_event",
       [](const std::string&) { api::upload_tz_event("D1", {"W. Europe Standard Time", 1706707501.25}); },
       host_kind::web, {201, ok, {}}, "POST", "/api/resource/user_client_events", bearer_json, false, {},
       R"({"user_client_event":{"details":{"timezone":"W. Europe Standard Time","timezone_format":"windows"},"event_description":"timezone_update","start_time":1706707501.25}})"},
      {"upload_debug_log", [](const std::string&) { api::upload_debug_log("line 1\nline 2\n"); },
       host_kind::web, {200, ok, {}}, "POST", "/debug_log", {}, true,
       {{"debug_log", "line 1\nline 2\n"}}, ""},
      {"get_unread_web_notifications",
       [](const std::string&) { api::get_unread_web_notifications("D1"); }, host_kind::web,
       {200, "[]", {}}, "GET", "/api/resource/web_notifications?filter=unread", bearer_json, false, {}, ""},
      {"post_webview_ajax_request",
       [](const std::string&) {
         // The object is built as b then a, but nlohmann::json keeps object keys sorted and dump()
         // writes the two UTF-8 bytes of é unescaped by default, giving the expected body.
         api::post_webview_ajax_request("D1", "/api/focus/start?x=1", json{{"b", 1}, {"a", "\xc3\xa9"}});
       },
       host_kind::web, {201, ok, {}}, "POST", "/api/focus/start?x=1", bearer_json, false, {},
       "{\"a\":\"\xc3\xa9\",\"b\":1}"},
      {"get_user_global_state", [](const std::string&) { api::get_user_global_state("D1"); },
       host_kind::web, {200, "[]", {}}, "GET", "/api/resource/user_global_states", bearer_json, false,
       {}, ""},
      {"get_blocked_list focus",
       [&](const std::string&) { api::get_blocked_list(true, 25, options, true, true); },
       host_kind::web, {200, block_list, {}}, "POST", "/api/block_list", accept, true,
       {{"focus", "true"},
        {"duration", "25"},
        {"focus_session_apps_sites", "1"},
        {"focus_session_block_comms", "0"},
        {"focus_session_block_apps_sites", "1"},
        {"focus_session_name", "Deep work"},
        {"focus_session_sentiment", "-3"},
        {"focus_session_sentiment_set", "moods"},
        {"duration_unit", "minutes"},
        {"v2_project_id", "1"},
        {"task_id", "12"},
        {"is_timer", "0"}},
       ""},
      {"get_blocked_list end_focus",
       [&](const std::string&) { api::get_blocked_list(false, 25, wrongly_typed, true, true); },
       host_kind::web, {200, block_list, {}}, "POST", "/api/block_list", accept, true,
       {{"end_focus", "true"}}, ""},
      {"get_blocked_list list_only",
       [](const std::string&) { api::get_blocked_list(false, 0, json::array({1}), false, true); },
       host_kind::web, {200, block_list, {}}, "POST", "/api/block_list", accept, true,
       {{"list_only", "true"}}, ""},
      {"upload_activity_log",
       [&](const std::string& recorder_host) { api::upload_activity_log(activity_file, recorder_host, "K9"); },
       host_kind::caller, {200, ok, {}}, "POST", "/collect", accept, true,
       {{"gz", "1"}, {"file", std::string("\x1f\x8b\x08\0binary", 10)}, {"file_uuid", "abc"}}, ""},
      {"cache_zev_assistant_html",
       [&](const std::string&) { api::cache_zev_assistant_html("D1", folder + "/zev.html"); },
       host_kind::web, {200, "<html></html>", {}}, "GET", "/ts_client", {{"Authorization", "Bearer: D1"}},
       false, {}, ""},
  };

  // The routing and the recorder answer are set fresh for each case, and each case must produce
  // exactly one request.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    route(entry.host);
    // When there is no '?', find returns npos and substr keeps the whole target.
    const std::string path = entry.target.substr(0, entry.target.find('?'));
    local.recorder.answer(path, entry.response);
    // A throw here fails the test and skips the case's checks, which happens for instance when a
    // call reached the closed port.
    ASSERT_NO_THROW(entry.call(local.recorder.host()));
    // Takes the one recorded request, so a call that sent two requests or none fails here.
    const recorded_request sent = local.recorder.take_single_request();

    EXPECT_EQ(sent.method, entry.method);
    EXPECT_EQ(sent.target, entry.target);
    // The agent string carries the same client version as the common form.
    EXPECT_EQ(sent.header("User-Agent"), "Zentlow Client v3.4.0.9");
    for (const auto& [name, value] : entry.headers) {
      // Exactly one copy, so a repeated header fails even when its value matches.
      EXPECT_EQ(sent.header_count(name), 1u) << name;
      EXPECT_EQ(sent.header(name), value) << name;
    }
    if (entry.headers.count("Authorization") == 0) {
      EXPECT_EQ(sent.header_count("Authorization"), 0u);
    }
    // Other Accept values are allowed; only the JSON one is tied to the cases that list it.
    if (entry.headers.count("Accept") == 0) {
      EXPECT_NE(sent.header("Accept"), "application/json");
    }
    if (entry.sends_form) {
      const std::string key = entry.host == host_kind::caller ? "K9" : "K1";
      // Exact equality, so any extra or missing form field fails the case.
      EXPECT_EQ(sent.form, merged(common_form(key), entry.form_extras));
      // rfind with position 0 can only match at the start, so this is a starts-with check.
      EXPECT_EQ(sent.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
      EXPECT_TRUE(sent.body.empty());
    } else {
      // The server does not read a GET's body, so its framing headers tell whether one came.
      EXPECT_TRUE(sent.form.empty());
      EXPECT_EQ(sent.body, entry.body);
      // An empty expected body also demands that Content-Length is absent. For example, the
      // 18-byte debug-free JSON bodies expect "18".
      EXPECT_EQ(sent.header("Content-Length"), entry.body.empty() ? "" : std::to_string(entry.body.size()));
      // Without chunked encoding, Content-Length is the only way a body could have been framed.
      EXPECT_EQ(sent.header_count("Transfer-Encoding"), 0u);
    }
  }
  // Every request was taken by the loop, so this shows that nothing extra arrived.
  EXPECT_EQ(local.recorder.requests().size(), 0u);
}

TEST_F(WireFormat, UploadNamesTheFileAndItsCompression) {
  struct upload_case {
    const char* path_suffix;
    std::string file_name;
    std::string uuid;
    std::string gz;
  };
  // The uuid drops the extension only for .ztg and .ztc; any other name is kept whole. gz is "1"
  // only for .ztg. Backslash separators are stripped like slashes.
  const std::vector<upload_case> cases = {
      {"/abc.ztg", "abc.ztg", "abc", "1"},
      {"/abc.ztc", "abc.ztc", "abc", "0"},
      {"/activities.log", "activities.log", "activities.log", "0"},
      {"\\win\\def.ztg", "def.ztg", "def", "1"},
  };
  const std::string folder = make_scratch_folder("uploads");
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path_suffix);
    const std::string path = folder + entry.path_suffix;
    // The content is irrelevant; only the names and the flag are checked.
    write_file(path, "a,b\r\n");
    api::upload_activity_log(path, local.recorder.host(), "K9");
    const recorded_request sent = local.recorder.take_single_request();
    // file_names holds the multipart filename of each part; for example, "\win\def.ztg" arrives as
    // "def.ztg".
    EXPECT_EQ(sent.file_names.at("file"), entry.file_name);
    EXPECT_EQ(sent.form.at("file_uuid"), entry.uuid);
    EXPECT_EQ(sent.form.at("gz"), entry.gz);
  }
}

TEST_F(WireFormat, BlockListWithoutModeSendsNothing) {
  use_recording_server();
  try {
    // Unlike the list_only case, the last argument is false and no mode is selected. The call is
    // refused before any request is sent.
    api::get_blocked_list(false, 10, json::object(), false, false);
    FAIL() << "no mode was accepted";
  } catch (const ZIRudo::Network::Exception& error) {
    EXPECT_EQ(error.message, "Param Error");
  }
  // Confirms that the refusal happened locally, with no exchange.
  EXPECT_TRUE(local.recorder.requests().empty());
}

TEST_F(WireFormat, EmptyApiUrlFallsBackToTheWebHost) {
  settings.url.set(local.recorder.host());
  // With an empty api_url, get_config, an API-host operation, must go to settings.url.
  settings.api_url.set("");
  local.recorder.answer("/config", {200, R"({"c":[0,"ok"],"config":{}})", {}});
  api::get_config();
  EXPECT_EQ(local.recorder.take_single_request().target, "/config");
}

}  // namespace
}  // namespace zt::testing
