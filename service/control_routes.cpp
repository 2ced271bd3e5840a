/*
 * Serves the control interface. Each route is wrapped by control(), which refuses callers that are
 * not on loopback or lack the token, parses the JSON body, and maps NotFound to 404 and JSON or
 * argument errors to 400. Handlers read and change accounts, per-account state and service
 * settings through the Store. Several of the account changes also queue a message code telling the
 * client what to fetch again. These routes go onto the server directly rather than through
 * ClientRoutes, so the fault injector's intercept is not applied to them.
 */
#include "control_routes.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "exchange.h"
#include "faults.h"
#include "global_state.h"
#include "json_body.h"
#include "json_members.h"
#include "store.h"
#include "unix_time.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

// Message codes that tell the client what to fetch again.
constexpr int kPullAlerts = 1;
constexpr int kPullConfig = 2;
constexpr int kRefreshBlockList = 5;
constexpr int kFeedUpdated = 7;

// Thrown for an unknown account or team key; control() turns it into a 404 that carries its
// message.
struct NotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using ControlHandler = std::function<json(const httplib::Request&, const json& body)>;

// The three spellings cover IPv4 loopback, IPv6 loopback and IPv4 loopback mapped into IPv6, which
// is how an IPv6 socket reports it.
bool is_loopback(const std::string& address) {
  return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// CRYPTO_memcmp compares in time that does not depend on where the bytes first differ. It reads
// the same count from both buffers, so unequal lengths are rejected before it runs.
bool token_matches(const std::string& given, const std::string& expected) {
  return given.size() == expected.size() &&
         CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// Raw routes get the request body untouched and a null JSON value in place of a parsed one.
enum class Body { json, raw };

// Checks the caller, parses a JSON body and turns the handler's errors into 4xx replies.
httplib::Server::Handler control(const std::string& token, ControlHandler handler, Body kind) {
  return [token, handler = std::move(handler), kind](const httplib::Request& request,
                                                     httplib::Response& response) {
    // Both checks must pass. Either failure gives the same 403, which does not say which check
    // failed.
    if (!is_loopback(request.remote_addr) ||
        !token_matches(request.get_header_value("X-Control-Token"), token)) {
      reply_error(response, 403, "The control interface needs the control token");
      return;
    }
    try {
      // An empty body is not parsed, so routes without one receive a null JSON value; a raw body
      // is never parsed.
      const bool parse = kind == Body::json && !request.body.empty();
      const json body = parse ? parse_json_body(request.body) : json();
      // Whatever JSON the handler returns is sent with status 200. Only the exception types below
      // change the status, and any other exception passes on out of this handler.
      reply_json(response, 200, handler(request, body));
    } catch (const NotFound& error) {
      reply_error(response, 404, error.what());
    } catch (const json::exception& error) {
      // Members missing for at() and wrong types for get() arrive here and are answered with 400.
      reply_error(response, 400, error.what());
    } catch (const std::invalid_argument& error) {
      // Thrown by count_parameter and by the handlers' own shape checks, such as a "config" that
      // is not an object.
      reply_error(response, 400, error.what());
    }
  };
}

Account account_named(Store& store, const std::string& account_key) {
  auto account = store.accounts().find_by_account_key(account_key);
  if (!account) {
    throw NotFound("Unknown account key");
  }
  return *account;
}

// A body without "account_key" throws from at(), which becomes a 400, while an unknown key gives a
// 404.
Account account_of(Store& store, const json& body) {
  return account_named(store, body.at("account_key").get<std::string>());
}

// An absent member gives nothing. A member that is present but is not a string throws a JSON type
// error, so a null "url" is rejected rather than ignored.
std::optional<std::string> optional_text(const json& body, const char* key) {
  if (!body.contains(key)) {
    return std::nullopt;
  }
  return body[key].get<std::string>();
}

// Team membership is optional, but a team key that is given must name an existing team; otherwise
// no account is created and the reply is 404.
json create_account(Store& store, const json& body) {
  NewAccount request;
  request.email = text_member(body, "email");
  request.password = text_member(body, "password");
  request.two_factor_code = text_member(body, "two_factor_code");
  if (const auto team_key = optional_text(body, "team_key")) {
    request.team_id = store.accounts().find_team(*team_key);
    if (!request.team_id) {
      throw NotFound("Unknown team key");
    }
  }
  const Account account = store.accounts().create(request);
  return json{{"account_key", account.account_key},
              {"data_key", account.data_key},
              {"email", account.email}};
}

// Gathers everything held for one account into one reply: its devices, its stored state and what
// its clients have sent.
json account_snapshot(Store& store, const Account& account) {
  json devices = json::array();
  for (const auto& device : store.accounts().devices(account.id)) {
    devices.push_back({{"computer_name", device.computer_name},
                       {"os_username", device.os_username},
                       {"brand", device.brand},
                       {"make", device.make},
                       {"model", device.model},
                       {"platform_version", device.platform_version},
                       {"client_version", device.client_version}});
  }
  AccountStateStore& state = store.account_state();
  // The global state goes out as effective_state computes it for the current time, not as it is
  // stored.
  return json{{"email", account.email},
              {"devices", devices},
              {"config", state.config(account.id)},
              {"pending_messages", state.pending_messages(account.id)},
              {"global_state", effective_state(state.global_state(account.id), unix_now())},
              {"block_list", state.block_settings(account.id)},
              {"focus_sessions", state.focus_sessions(account.id)},
              {"timezone_events", store.received().timezone_events(account.id)},
              {"debug_logs", store.received().debug_logs(account.account_key)},
              {"assistant_posts", store.received().assistant_posts(account.id)}};
}

// The listing comes in pages: an account may hold more rows than one reply should carry.
constexpr std::int64_t kDefaultActivityPage = 1000;
// Caps any requested limit, so asking for 50000 rows still yields pages of 10000.
constexpr std::int64_t kMaxActivityPage = 10000;

// A whole-number query parameter of at least `minimum`; `fallback` when absent.
std::int64_t count_parameter(const httplib::Request& request, const char* name,
                             std::int64_t minimum, std::int64_t fallback) {
  if (!request.has_param(name)) {
    return fallback;
  }
  const std::string text = request.get_param_value(name);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text. "12x" stops early, and "-3" falls below a minimum of 0
  // or 1, so both throw invalid_argument and the caller gets 400.
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) {
    throw std::invalid_argument("\"" + std::string(name) +
                                "\" must be a whole number of at least " + std::to_string(minimum));
  }
  return value;
}

// One page of the account's stored rows, after the row "after" (the start when absent), and in
// "next" the path of the page that follows, or null on the last page.
json activities(Store& store, const httplib::Request& request) {
  // The account comes from the query string because this GET carries no body.
  const Account account = account_named(store, request.get_param_value("account_key"));
  const std::int64_t after = count_parameter(request, "after", 0, 0);
  // A missing limit means 1000. limit=0 fails the minimum of 1 rather than producing empty pages.
  const std::int64_t limit =
      std::min(count_parameter(request, "limit", 1, kDefaultActivityPage), kMaxActivityPage);
  // One row more than the page tells whether another page follows.
  auto stored = store.received().activities(account.id, after, limit + 1);
  // With limit 1000, a fetch that returns 1001 rows means another page exists, and the extra row
  // is dropped so the reply holds exactly 1000.
  const bool more = static_cast<std::int64_t>(stored.size()) > limit;
  if (more) {
    stored.pop_back();
  }
  json rows = json::array();
  for (const auto& activity : stored) {
    rows.push_back({{"id", activity.id},
                    {"application", activity.row.application},
                    {"version", activity.row.version},
                    {"title", activity.row.title},
                    {"extended_info", activity.row.extended_info},
                    {"start", activity.row.start_time},
                    {"end", activity.row.end_time},
                    {"duration_seconds", activity.row.duration_seconds},
                    {"file_uuid", activity.file_uuid},
                    {"computer_name", activity.computer_name},
                    {"os_username", activity.os_username}});
  }
  // The next page starts after the id of the last row returned. stored cannot be empty here,
  // because "more" needs more than limit rows and limit is at least 1.
  const json next =
      more ? json("/control/activities?account_key=" + account.account_key +
                  "&after=" + std::to_string(stored.back().id) + "&limit=" + std::to_string(limit))
           : json();
  return json{{"activities", rows}, {"next", next}};
}

// Only the four named members are taken from the body, and each one left out keeps its stored
// value. For example, a body with just "blocking_enabled" changes only that flag.
json set_block_list(Store& store, const json& body) {
  const Account account = account_of(store, body);
  BlockSettings settings = store.account_state().block_settings(account.id);
  json merged = settings;
  for (const char* key : {"blocking_enabled", "block_apps", "block_list", "extended_domain_list"}) {
    if (body.contains(key)) {
      merged[key] = body[key];
    }
  }
  // The merged JSON is converted back before anything is saved, so if the conversion throws, the
  // stored settings stay as they were.
  settings = merged.get<BlockSettings>();
  store.account_state().set_block_settings(account.id, settings);
  // Queued only after the settings are saved, so the client fetches the new list.
  store.account_state().queue_messages(account.id, {kRefreshBlockList});
  return settings;
}

// The link is appended to the message text: "Read this" with url "x" is stored and returned as
// "Read this`x`".
json add_alert(Store& store, const json& body) {
  const Account account = account_of(store, body);
  std::string text = body.at("message").get<std::string>();
  if (const auto url = optional_text(body, "url")) {
    text += "`" + *url + "`";  // the client takes the text between the backticks as the link
  }
  store.account_state().add_alert(account.id, text);
  store.account_state().queue_messages(account.id, {kPullAlerts});
  return json{{"alert", text}};
}

json add_notification(Store& store, const json& body) {
  const Account account = account_of(store, body);
  // The 0 fills the id member; the id sent back is the one that add_notification returns. Optional
  // members that are absent stay empty.
  const WebNotification notification{0,
                                     body.at("subject").get<std::string>(),
                                     body.at("body").get<std::string>(),
                                     optional_text(body, "icon"),
                                     optional_text(body, "meeting_url"),
                                     optional_text(body, "expires_at")};
  const auto id = store.account_state().add_notification(account.id, notification);
  store.account_state().queue_messages(account.id, {kFeedUpdated});
  return json{{"id", id}};
}

// All four members are required. A missing or non-numeric one throws before anything is stored, so
// a partly filled version is never saved.
json set_client_version(Store& store, const json& body) {
  json version = json::object();
  for (const char* key : {"major", "minor", "revision", "build"}) {
    version[key] = body.at(key).get<int>();
  }
  store.service_settings().set_client_version(version);
  return version;
}

}  // namespace

void register_control_routes(httplib::Server& server, Store& store, FaultInjector& faults,
                             const std::string& control_token) {
  // Every route below goes through control(), so each needs loopback and the token; routes default
  // to a parsed JSON body.
  const auto with_token = [&control_token](ControlHandler handler, Body kind = Body::json) {
    return control(control_token, std::move(handler), kind);
  };
  server.Post("/control/accounts", with_token([&store](const auto&, const json& body) {
                // A POST without a body arrives as null and is passed on as an empty object.
                return create_account(store, body.is_null() ? json::object() : body);
              }));
  // The key in the path must be lowercase hex; other paths do not match this route.
  server.Get(R"(/control/accounts/([0-9a-f]+))",
             with_token([&store](const httplib::Request& request, const json&) {
               return account_snapshot(store, account_named(store, request.matches[1].str()));
             }));
  server.Post("/control/teams", with_token([&store](const auto&, const json& body) {
                return json{{"team_key", store.accounts().create_team(text_member(body, "name"))}};
              }));
  server.Post("/control/tokens", with_token([&store](const auto&, const json& body) {
                const Account account = account_of(store, body);
                const std::string token = store.accounts().issue_token(
                    account.id, text_member(body, "after_activation_path"));
                // The reply gives the token both bare and inside the activation link built from
                // it.
                return json{{"token", token}, {"uri", "zentlow://activate?token=" + token}};
              }));
  server.Post("/control/messages", with_token([&store](const auto&, const json& body) {
                const Account account = account_of(store, body);
                // The codes are queued exactly as given, and the reply lists everything pending
                // for the account afterwards.
                store.account_state().queue_messages(account.id,
                                                     body.at("codes").get<std::vector<int>>());
                return json{{"pending", store.account_state().pending_messages(account.id)}};
              }));
  server.Put("/control/global_state", with_token([&store](const auto&, const json& body) {
               const Account account = account_of(store, body);
               // The state is normalised against the current time before it is saved, and the
               // reply returns the saved form, which can differ from what was sent.
               const json state = normalise_state(body.at("global_state"), unix_now());
               store.account_state().set_global_state(account.id, state);
               return json{{"global_state", state}};
             }));
  server.Put("/control/block_list", with_token([&store](const auto&, const json& body) {
               return set_block_list(store, body);
             }));
  server.Put("/control/config", with_token([&store](const auto&, const json& body) {
               const Account account = account_of(store, body);
               // at() makes "config" required, and it must also be an object; both checks run
               // before anything is stored.
               if (!body.at("config").is_object()) {
                 throw std::invalid_argument("\"config\" must be an object");
               }
               store.account_state().set_config(account.id, body["config"]);
               store.account_state().queue_messages(account.id, {kPullConfig});
               return json{{"config", body["config"]}};
             }));
  server.Post("/control/alerts", with_token([&store](const auto&, const json& body) {
                return add_alert(store, body);
              }));
  server.Post("/control/notifications", with_token([&store](const auto&, const json& body) {
                return add_notification(store, body);
              }));
  server.Put("/control/client_version", with_token([&store](const auto&, const json& body) {
               return set_client_version(store, body);
             }));
  // The whole body replaces the browser support setting; anything other than an object is refused.
  server.Put("/control/browser_support", with_token([&store](const auto&, const json& body) {
               if (!body.is_object()) {
                 throw std::invalid_argument("the browser support list must be an object");
               }
               store.service_settings().set_browser_support(body);
               return body;
             }));
  // The installer name is limited to letters, digits, dots, underscores and hyphens. Body::raw
  // keeps the uploaded bytes from being parsed as JSON, and they are stored as sent under that
  // name.
  server.Put(R"(/control/installers/([A-Za-z0-9._-]+))",
             with_token(
                 [&store](const httplib::Request& request, const json&) {
                   const std::string name = request.matches[1].str();
                   store.service_settings().set_installer(name, request.body);
                   return json{{"name", name}, {"size", request.body.size()}};
                 },
                 Body::raw));
  // parse_fault runs first, so if it throws, the injector is left unchanged.
  server.Post("/control/faults", with_token([&faults](const auto&, const json& body) {
                faults.add(parse_fault(body));
                return json{{"fault", body}};
              }));
  server.Delete("/control/faults", with_token([&faults](const auto&, const json&) {
                  // Removes all injected faults at once.
                  faults.clear();
                  return json::object();
                }));
  server.Get("/control/activities",
             with_token([&store](const httplib::Request& request, const json&) {
               return activities(store, request);
             }));
}

}  // namespace zentlow_service
