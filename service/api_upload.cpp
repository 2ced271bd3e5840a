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

// The client starts a new file at 10000 lines: a file past these bounds is none of its own,
// and they keep what one upload costs in memory small. The size leaves room for 10000 lines
// of over 800 bytes, long titles and addresses included.
constexpr std::size_t kMaxActivityRows = 20000;
constexpr std::size_t kMaxActivityFileBytes = 8 * 1024 * 1024;
constexpr std::size_t kMaxFileUuidLength = 200;

// Answered like a malformed file, with code 1: the client then shows this message as its
// status and keeps the file. An HTTP error would show it a generic text instead, and success
// would make it delete records that were never stored; no answer makes it drop a file unsent.
void refuse_oversized_file(httplib::Response& response, const std::string& what) {
  reply_result(response, kBadRequest, "Activity file too large: " + what);
}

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
    } else if (text.size() > kMaxActivityFileBytes) {
      refuse_oversized_file(response,
                            "more than " + std::to_string(kMaxActivityFileBytes) + " bytes");
      return;
    }
    const auto rows = parse_activity_csv(text, kMaxActivityRows);
    const StoredUpload stored = store.received().store_activity_upload(
        caller->account.id, caller->device_id, file_uuid, rows);
    reply_success(response, json{{"stored_rows", stored.stored_rows},
                                 {"duplicate_rows", stored.duplicate_rows}});
  } catch (const GzipTooLarge& error) {
    refuse_oversized_file(response, error.what());
  } catch (const TooManyRows& error) {
    refuse_oversized_file(response, error.what());
  } catch (const GzipError& error) {
    reply_result(response, kBadRequest, std::string("Invalid gzip data: ") + error.what());
  } catch (const CsvError& error) {
    reply_result(response, kBadRequest, std::string("Malformed activity file: ") + error.what());
  }
}

// The client reads only the status of this exchange and empties its log on 200, so a refusal
// must be an error status, or the log would be lost unseen; the body says why, as "c" does
// for the other form exchanges.
void debug_log(const httplib::Request& request, httplib::Response& response, Store& store) {
  const std::string account_key = form_value(request, "account_key");
  if (!store.accounts().find_by_account_key(account_key)) {
    reply_json(response, 401,
               json{{"c", json::array({kInvalidKey, "Invalid account key"})},
                    {"error", "Invalid account key"}});
    return;
  }
  if (!has_form_value(request, "debug_log")) {
    reply_result(response, kBadRequest, "An upload needs a \"debug_log\" field");
    return;
  }
  store.received().add_debug_log(DebugLogUpload{account_key, form_value(request, "computer_name"),
                                                form_value(request, "os_username"),
                                                form_value(request, "debug_log")});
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
  const auto body = read_json_body(request, response);
  if (body) {
    handle(*account, *body);
  }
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
