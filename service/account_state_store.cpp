#include "account_state_store.h"

#include <algorithm>

#include "database.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

std::optional<std::string> optional_text(const Statement& row, int column) {
  if (row.is_null(column)) {
    return std::nullopt;
  }
  return row.text(column);
}

void end_open_sessions(Session& session, std::int64_t account_id, std::int64_t now) {
  session.run("UPDATE focus_sessions SET ended_at = ? WHERE account_id = ? AND ended_at IS NULL",
              now, account_id);
}

void store_state(Session& session, std::int64_t account_id, const json& state) {
  session.run("UPDATE accounts SET global_state = ? WHERE id = ?", state.dump(), account_id);
}

// Runs a DELETE ... RETURNING id, ... and gives the values back in id order, since
// RETURNING promises no order and the client acts on queued items in the order queued.
template <typename T, typename Read>
std::vector<T> take_in_queue_order(Database& database, const char* sql, std::int64_t account_id,
                                   Read read) {
  auto taken = database.session().rows(
      [&read](const Statement& row) { return std::make_pair(row.integer(0), read(row)); }, sql,
      account_id);
  std::sort(taken.begin(), taken.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> values;
  for (auto& entry : taken) {
    values.push_back(std::move(entry.second));
  }
  return values;
}

}  // namespace

json AccountStateStore::config(std::int64_t account_id) {
  const auto text = database_.session().first<std::string>(
      "SELECT config FROM accounts WHERE id = ?", account_id);
  return text ? json::parse(*text) : json::object();
}

void AccountStateStore::set_config(std::int64_t account_id, const json& config) {
  database_.session().run("UPDATE accounts SET config = ? WHERE id = ?", config.dump(), account_id);
}

void AccountStateStore::queue_messages(std::int64_t account_id, const std::vector<int>& codes) {
  auto session = database_.session();
  for (const int code : codes) {
    session.run(
        "INSERT INTO pending_messages (account_id, code) SELECT ?1, ?2 WHERE NOT EXISTS "
        "(SELECT 1 FROM pending_messages WHERE account_id = ?1 AND code = ?2)",
        account_id, code);
  }
}

std::vector<int> AccountStateStore::pending_messages(std::int64_t account_id) {
  return database_.session().rows(
      [](const Statement& row) { return static_cast<int>(row.integer(0)); },
      "SELECT code FROM pending_messages WHERE account_id = ? ORDER BY id", account_id);
}

std::vector<int> AccountStateStore::take_messages(std::int64_t account_id) {
  return take_in_queue_order<int>(
      database_, "DELETE FROM pending_messages WHERE account_id = ? RETURNING id, code", account_id,
      [](const Statement& row) { return static_cast<int>(row.integer(1)); });
}

void AccountStateStore::add_alert(std::int64_t account_id, const std::string& text) {
  database_.session().run("INSERT INTO pending_alerts (account_id, text) VALUES (?, ?)", account_id,
                          text);
}

std::vector<std::string> AccountStateStore::take_alerts(std::int64_t account_id) {
  return take_in_queue_order<std::string>(
      database_, "DELETE FROM pending_alerts WHERE account_id = ? RETURNING id, text", account_id,
      [](const Statement& row) { return row.text(1); });
}

std::int64_t AccountStateStore::add_notification(std::int64_t account_id,
                                                 const WebNotification& notification) {
  auto session = database_.session();
  session.run(
      "INSERT INTO web_notifications (account_id, subject, body, icon, meeting_url, expires_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      account_id, notification.subject, notification.body, notification.icon,
      notification.meeting_url, notification.expires_at);
  return session.last_insert_id();
}

std::vector<WebNotification> AccountStateStore::notifications(std::int64_t account_id) {
  return database_.session().rows(
      [](const Statement& row) {
        return WebNotification{row.integer(0),        row.text(1),           row.text(2),
                               optional_text(row, 3), optional_text(row, 4), optional_text(row, 5)};
      },
      "SELECT id, subject, body, icon, meeting_url, expires_at FROM web_notifications "
      "WHERE account_id = ? ORDER BY id",
      account_id);
}

json AccountStateStore::global_state(std::int64_t account_id) {
  const auto text = database_.session().first<std::string>(
      "SELECT global_state FROM accounts WHERE id = ?", account_id);
  return text ? json::parse(*text) : json();
}

void AccountStateStore::set_global_state(std::int64_t account_id, const json& state) {
  auto session = database_.session();
  store_state(session, account_id, state);
}

BlockSettings AccountStateStore::block_settings(std::int64_t account_id) {
  const auto text = database_.session().first<std::string>(
      "SELECT block_settings FROM accounts WHERE id = ?", account_id);
  return text ? json::parse(*text).get<BlockSettings>() : BlockSettings{};
}

void AccountStateStore::set_block_settings(std::int64_t account_id, const BlockSettings& settings) {
  database_.session().run("UPDATE accounts SET block_settings = ? WHERE id = ?",
                          json(settings).dump(), account_id);
}

void AccountStateStore::start_focus_session(std::int64_t account_id,
                                            const FocusSession& focus_session, const json& state) {
  auto session = database_.session();
  Transaction transaction(session);
  end_open_sessions(session, account_id, focus_session.started_at);
  session.run(
      "INSERT INTO focus_sessions (account_id, started_at, duration_minutes, options) "
      "VALUES (?, ?, ?, ?)",
      account_id, focus_session.started_at, focus_session.duration_minutes,
      focus_session.options.dump());
  store_state(session, account_id, state);
  transaction.commit();
}

void AccountStateStore::end_focus_session(std::int64_t account_id, std::int64_t now,
                                          const json& state) {
  auto session = database_.session();
  Transaction transaction(session);
  end_open_sessions(session, account_id, now);
  store_state(session, account_id, state);
  transaction.commit();
}

json AccountStateStore::focus_sessions(std::int64_t account_id) {
  json sessions = database_.session().objects(
      {"started_at", "duration_minutes", "options", "ended_at"},
      "SELECT started_at, duration_minutes, options, ended_at FROM focus_sessions "
      "WHERE account_id = ? ORDER BY id",
      account_id);
  for (json& session : sessions) {
    session["options"] = json::parse(session["options"].get<std::string>());
  }
  return sessions;
}

}  // namespace zentlow_service
