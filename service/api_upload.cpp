// What the client sends in: activity files, debug logs, time-zone events and the Assistant
// page's posts.
#include <nlohmann/json.hpp>

#include "activity_csv.h"
#include "api_routes.h"
#include "client_auth.h"
#include "client_routes.h"
#include "exchange.h"
#include "gzip.h"
#include "json_members.h"
#include "result_codes.h"
#include "store.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

// The client starts a new file at 10000 lines; this leaves ample room for long titles.
constexpr std::size_t kMaxActivityFileBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxFileUuidLength = 200;

void collect(const httplib::Request& request, httplib::Response& response, Store& store) {
  const auto caller = authenticate_form(request, response, store.accounts());
  if (!caller) {
    return;
  }
  const std::string file_uuid = form_value(request, "file_uuid");
  if (!request.has_file("file") || file_uuid.empty() || file_uuid.size() > kMaxFileUuidLength) {
    reply_result(response, kBadRequest, "An upload needs a \"file\" part and a \"file_uuid\"");
    return;
  }
  std::string text = request.get_file_value("file").content;
  try {
    if (form_value(request, "gz") == "1") {
      text = gunzip(text, kMaxActivityFileBytes);
    }
    const auto rows = parse_activity_csv(text);
    const bool stored = store.received().store_activity_upload(caller->account.id,
                                                               caller->device_id, file_uuid, rows);
    reply_success(response, json{{"stored_rows", stored ? rows.size() : 0}});
  } catch (const GzipError& error) {
    reply_result(response, kBadRequest, std::string("Invalid gzip data: ") + error.what());
  } catch (const CsvError& error) {
    reply_result(response, kBadRequest, std::string("Malformed activity file: ") + error.what());
  }
}

void debug_log(const httplib::Request& request, httplib::Response& response, Store& store) {
  // Accepted without a valid key: a user who cannot sign in may well be the one sending it.
  if (!has_form_value(request, "debug_log")) {
    reply_result(response, kBadRequest, "An upload needs a \"debug_log\" field");
    return;
  }
  store.received().add_debug_log(
      DebugLogUpload{form_value(request, "account_key"), form_value(request, "computer_name"),
                     form_value(request, "os_username"), form_value(request, "debug_log")});
  reply_success(response);
}

// Runs `handle` with the bearer's account and the JSON body; answers 401 or 400 otherwise.
template <typename Handle>
void with_json_body(const httplib::Request& request, httplib::Response& response, Store& store,
                    Handle handle) {
  const auto account = authenticate_bearer(request, response, store.accounts());
  if (!account) {
    return;
  }
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    reply_error(response, 400, "The body must be JSON");
    return;
  }
  handle(*account, body);
}

void timezone_event(const httplib::Request& request, httplib::Response& response, Store& store) {
  with_json_body(request, response, store, [&](const Account& account, const json& body) {
    const json event = any_member(body, "user_client_event");
    const json details = any_member(event, "details");
    const std::string timezone = text_member(details, "timezone");
    if (!any_member(event, "start_time").is_number() || timezone.empty()) {
      reply_error(response, 400,
                  "Expected {\"user_client_event\": {\"details\": {\"timezone\"}, "
                  "\"start_time\"}}");
      return;
    }
    store.received().add_timezone_event(
        account.id,
        TimezoneEvent{timezone, text_member(details, "timezone_format"),
                      text_member(event, "event_description"), event["start_time"].get<double>()});
    reply_json(response, 201, json{{"c", json::array({kSuccess, "ok"})}});
  });
}

void assistant_post(const httplib::Request& request, httplib::Response& response, Store& store) {
  with_json_body(request, response, store, [&](const Account& account, const json& body) {
    store.received().add_assistant_post(account.id, request.path, body.dump());
    reply_json(response, 201, json{{"c", json::array({kSuccess, "ok"})}, {"path", request.path}});
  });
}

}  // namespace

void register_upload_routes(ClientRoutes& routes, Store& store) {
  routes.post("/collect", [&store](const httplib::Request& request, httplib::Response& response) {
    collect(request, response, store);
  });
  routes.post("/debug_log", [&store](const httplib::Request& request, httplib::Response& response) {
    debug_log(request, response, store);
  });
  routes.post("/api/resource/user_client_events",
              [&store](const httplib::Request& request, httplib::Response& response) {
                timezone_event(request, response, store);
              });
  routes.post("/.*", [&store](const httplib::Request& request, httplib::Response& response) {
    assistant_post(request, response, store);
  });
}

}  // namespace zentlow_service
