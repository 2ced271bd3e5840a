// What the client pulls: message codes with the user global state, settings, alerts, web
// notifications, the browser support list and the Assistant page.
#include <nlohmann/json.hpp>
#include <string>

#include "api_routes.h"
#include "assistant_page.h"
#include "client_auth.h"
#include "client_routes.h"
#include "exchange.h"
#include "global_state.h"
#include "store.h"
#include "unix_time.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

json current_state(Store& store, std::int64_t account_id) {
  return effective_state(store.account_state().global_state(account_id), unix_now());
}

// Optional fields are left out when absent, and meeting_url is nested under content.data. For
// example: {"id": …, "content": {"subject", "body", "icon"?, "data"?: {"meeting_url"}},
// "expires_at"?}.
json notification_json(const WebNotification& notification) {
  json content{{"subject", notification.subject}, {"body", notification.body}};
  if (notification.icon) {
    content["icon"] = *notification.icon;
  }
  if (notification.meeting_url) {
    content["data"] = {{"meeting_url", *notification.meeting_url}};
  }
  json item{{"id", notification.id}, {"content", content}};
  if (notification.expires_at) {
    item["expires_at"] = *notification.expires_at;
  }
  return item;
}

// Registers a form exchange that answers the signed-in account with `reply`.
template <typename Reply>
void post_for_account(ClientRoutes& routes, Store& store, const char* path, Reply reply) {
  // `reply` is copied into the handler, so a temporary lambda can be passed. It runs only after
  // the form authenticates, and on failure authenticate_form's own reply stands.
  routes.post(path, [&store, reply](const httplib::Request& request, httplib::Response& response) {
    if (const auto caller = authenticate_form(request, response, store.accounts())) {
      reply_success(response, reply(caller->account.id));
    }
  });
}

// Registers a bearer exchange that answers the key's account with `reply`.
template <typename Reply>
void get_for_data_key(ClientRoutes& routes, Store& store, const char* path, Reply reply) {
  // `reply` receives the response and writes it itself, so each bearer exchange chooses its own
  // status and body.
  routes.get(path, [&store, reply](const httplib::Request& request, httplib::Response& response) {
    if (const auto account = authenticate_bearer(request, response, store.accounts())) {
      reply(account->id, response);
    }
  });
}

}  // namespace

void register_sync_routes(ClientRoutes& routes, Store& store) {
  // The state is wrapped in a one-element array, the same shape that
  // "/api/resource/user_global_states" uses.
  post_for_account(routes, store, "/messages", [&store](std::int64_t account_id) {
    return json{{"messages", store.account_state().take_messages(account_id)},
                {"global_state", json::array({current_state(store, account_id)})}};
  });
  post_for_account(routes, store, "/config", [&store](std::int64_t account_id) {
    return json{{"config", store.account_state().config(account_id)}};
  });
  post_for_account(routes, store, "/api/alerts", [&store](std::int64_t account_id) {
    return json{{"alerts", store.account_state().take_alerts(account_id)}};
  });
  // No authentication is checked here; the list is the same for every caller.
  routes.get("/api/client_browser_support",
             [&store](const httplib::Request&, httplib::Response& response) {
               reply_json(response, 200, store.service_settings().browser_support());
             });
  get_for_data_key(
      routes, store, "/api/resource/web_notifications",
      [&store](std::int64_t account_id, httplib::Response& response) {
        // Starting from an empty array makes an account without notifications get [] rather than
        // null.
        json list = json::array();
        for (const auto& notification : store.account_state().notifications(account_id)) {
          list.push_back(notification_json(notification));
        }
        reply_json(response, 200, list);
      });
  get_for_data_key(routes, store, "/api/resource/user_global_states",
                   [&store](std::int64_t account_id, httplib::Response& response) {
                     reply_json(response, 200, json::array({current_state(store, account_id)}));
                   });
  // The account is not used; the bearer check only gates the page, which is the same for every
  // account.
  get_for_data_key(routes, store, "/ts_client", [](std::int64_t, httplib::Response& response) {
    reply_html(response, 200, std::string(assistant_page()));
  });
}

}  // namespace zentlow_service
