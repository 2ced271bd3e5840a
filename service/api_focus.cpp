// The block-list exchange: starting and ending focus sessions and reading the block lists.
#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "api_routes.h"
#include "client_auth.h"
#include "client_routes.h"
#include "exchange.h"
#include "global_state.h"
#include "result_codes.h"
#include "store.h"
#include "unix_time.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

// Thrown while reading the form and caught only in block_list, which turns it into a kBadRequest
// result carrying the message.
struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class OptionKind { boolean, integer, text };

// The session options the client forwards from the Assistant page.
constexpr std::pair<const char*, OptionKind> kSessionOptions[] = {
    {"focus_session_apps_sites", OptionKind::boolean},
    {"focus_session_block_comms", OptionKind::boolean},
    {"focus_session_block_apps_sites", OptionKind::boolean},
    {"focus_session_name", OptionKind::text},
    {"focus_session_sentiment", OptionKind::integer},
    {"focus_session_sentiment_set", OptionKind::text},
    {"duration_unit", OptionKind::text},
    {"v2_project_id", OptionKind::integer},
    {"task_id", OptionKind::integer},
    {"is_timer", OptionKind::boolean},
};

// errno is cleared first so that a leftover ERANGE is not mistaken for overflow. For example, "12"
// gives 12, while "12a" fails on the trailing 'a', "" fails as empty, and "99999999999999999999"
// fails with ERANGE.
std::int64_t parse_integer(const std::string& name, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE) {
    throw BadField("\"" + name + "\" must be a whole number");
  }
  return value;
}

// Only options present in the form appear in the result. Booleans must be exactly "1" or "0", so
// "true" throws, and integers go through parse_integer, so focus_session_sentiment=3 becomes 3.
json session_options(const httplib::Request& request) {
  json options = json::object();
  for (const auto& [name, kind] : kSessionOptions) {
    if (!has_form_value(request, name)) {
      continue;
    }
    const std::string text = form_value(request, name);
    switch (kind) {
      case OptionKind::boolean:
        if (text != "1" && text != "0") {
          throw BadField(std::string("\"") + name + "\" must be 1 or 0");
        }
        options[name] = text == "1";
        break;
      case OptionKind::integer:
        options[name] = parse_integer(name, text);
        break;
      case OptionKind::text:
        options[name] = text;
        break;
    }
  }
  return options;
}

// Applies the request's mode and returns the global state it leaves.
json apply_mode(const httplib::Request& request, Store& store, std::int64_t account_id) {
  // A single timestamp is taken so that the stored session and the returned state agree on the
  // time.
  const std::int64_t now = unix_now();
  AccountStateStore& state = store.account_state();
  // The modes are tried in the order focus, end_focus, list_only, and the first one equal to
  // "true" wins. A duration of 0 minutes is accepted.
  if (form_value(request, "focus") == "true") {
    const std::int64_t minutes = parse_integer("duration", form_value(request, "duration"));
    if (minutes < 0) {
      throw BadField("\"duration\" must not be negative");
    }
    const json options = session_options(request);
    // Apps and sites are blocked unless focus_session_block_apps_sites=0 was sent, and the session
    // is a timer only when is_timer=1 was sent.
    const json started =
        focus_state(now, minutes, options.value("focus_session_block_apps_sites", true),
                    options.value("is_timer", false));
    state.start_focus_session(account_id, FocusSession{now, minutes, options}, started);
    return started;
  }
  if (form_value(request, "end_focus") == "true") {
    const json ended = idle_state(now);
    state.end_focus_session(account_id, now, ended);
    return ended;
  }
  // This mode changes nothing and reports the stored state as it stands at now.
  if (form_value(request, "list_only") == "true") {
    return effective_state(state.global_state(account_id), now);
  }
  throw BadField("One of focus, end_focus or list_only must be true");
}

void block_list(const httplib::Request& request, httplib::Response& response, Store& store) {
  const auto caller = authenticate_form(request, response, store.accounts());
  if (!caller) {
    return;
  }
  json state;
  try {
    // Validation throws before the store is written, so a bad field leaves the account's state
    // unchanged.
    state = apply_mode(request, store, caller->account.id);
  } catch (const BadField& error) {
    reply_result(response, kBadRequest, error.what());
    return;
  }
  // The settings are read after the mode has been applied, and the resulting state is added to
  // them as "user_global_state".
  json reply = store.account_state().block_settings(caller->account.id);
  reply["user_global_state"] = state;
  reply_success(response, reply);
}

}  // namespace

void register_focus_routes(ClientRoutes& routes, Store& store) {
  routes.post("/api/block_list",
              [&store](const httplib::Request& request, httplib::Response& response) {
                block_list(request, response, store);
              });
}

}  // namespace zentlow_service
