/*
 * Stores and reads back what the client sends: activity uploads, debug logs, timezone events and
 * assistant posts, each in its own table, plus per-name time totals. Every method opens its own
 * session from database_. Only an activity upload runs in a transaction, and its upload record
 * guards against storing the same file twice. Reads return rows in insertion order by id, except
 * the totals, whose SQL sets no order.
 */
#include "received_data_store.h"

#include "database.h"
#include "unix_time.h"

namespace zentlow_service {

using nlohmann::json;

StoredUpload ReceivedDataStore::store_activity_upload(std::int64_t account_id,
                                                      std::int64_t device_id,
                                                      const std::string& file_uuid,
                                                      const std::vector<ActivityRow>& rows) {
  auto session = database_.session();
  Transaction transaction(session);
  session.run(
      "INSERT INTO uploads (account_id, file_uuid, device_id, received_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT DO NOTHING",
      account_id, file_uuid, device_id, unix_now());
  // No change means the upload record already exists, as when the same file is sent again. The
  // method then returns a default StoredUpload and stores none of the rows.
  if (session.changes() == 0) {
    return {};
  }
  // The duration follows from the two times, so it takes no part in the comparison.
  auto insert = session.query(
      "INSERT INTO activities (account_id, device_id, file_uuid, application, version, title, "
      "extended_info, start_time, end_time, duration_seconds) "
      "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 WHERE NOT EXISTS ("
      "SELECT 1 FROM activities WHERE account_id = ?1 AND device_id = ?2 AND start_time = ?8 "
      "AND end_time = ?9 AND application = ?4 AND version = ?5 AND title = ?6 "
      "AND extended_info = ?7)");
  StoredUpload outcome;
  // The statement is prepared once, rebound for each row and reset for the next. changes() tells a
  // stored row (1) from one skipped because an identical activity already exists, even one from
  // another file. Three rows with one already known give 2 stored and 1 duplicate.
  for (const auto& row : rows) {
    insert.bind_all(account_id, device_id, file_uuid, row.application, row.version, row.title,
                    row.extended_info, row.start_time, row.end_time, row.duration_seconds);
    insert.step();
    insert.reset();
    if (session.changes() == 1) {
      ++outcome.stored_rows;
    } else {
      ++outcome.duplicate_rows;
    }
  }
  // Committed only after every row, so the upload record and its rows are written together.
  transaction.commit();
  return outcome;
}

std::vector<StoredActivity> ReceivedDataStore::activities(std::int64_t account_id,
                                                          std::int64_t after_id,
                                                          std::int64_t limit) {
  // Pages by id: rows after `after_id`, in ascending order, at most `limit` of them. A caller
  // passes the last id it received to get the next page. The LEFT JOIN keeps activities whose
  // device row is absent.
  return database_.session().rows(
      [](const Statement& row) {
        return StoredActivity{row.integer(0),
                              ActivityRow{row.text(1), row.text(2), row.text(3), row.text(4),
                                          row.text(5), row.text(6), row.integer(7)},
                              row.text(8), row.text(9), row.text(10)};
      },
      "SELECT a.id, a.application, a.version, a.title, a.extended_info, a.start_time, "
      "a.end_time, a.duration_seconds, a.file_uuid, d.computer_name, d.os_username "
      "FROM activities a LEFT JOIN devices d ON d.id = a.device_id "
      "WHERE a.account_id = ? AND a.id > ? ORDER BY a.id LIMIT ?",
      account_id, after_id, limit);
}

// Runs a grouped query whose only parameter is the account, and reads each row as a name and a
// summed duration.
std::vector<NamedTotal> ReceivedDataStore::totals(const char* sql, std::int64_t account_id) {
  return database_.session().rows(
      [](const Statement& row) {
        return NamedTotal{row.text(0), row.integer(1)};
      },
      sql, account_id);
}

std::vector<NamedTotal> ReceivedDataStore::time_per_application(std::int64_t account_id) {
  return totals(
      "SELECT application, SUM(duration_seconds) FROM activities WHERE account_id = ? "
      "GROUP BY application",
      account_id);
}

std::vector<NamedTotal> ReceivedDataStore::time_per_extended_info(std::int64_t account_id) {
  // Activities with an empty extended_info are left out rather than summed under an empty name.
  return totals(
      "SELECT extended_info, SUM(duration_seconds) FROM activities WHERE account_id = ? "
      "AND extended_info != '' GROUP BY extended_info",
      account_id);
}

void ReceivedDataStore::add_debug_log(const DebugLogUpload& upload) {
  database_.session().run(
      "INSERT INTO debug_logs (account_key, computer_name, os_username, text, received_at) "
      "VALUES (?, ?, ?, ?, ?)",
      upload.account_key, upload.computer_name, upload.os_username, upload.text, unix_now());
}

json ReceivedDataStore::debug_logs(const std::string& account_key) {
  // Keyed by the account_key text rather than an account id, and returned in arrival order.
  return database_.session().objects(
      {"computer_name", "os_username", "text", "received_at"},
      "SELECT computer_name, os_username, text, received_at FROM debug_logs "
      "WHERE account_key = ? ORDER BY id",
      account_key);
}

void ReceivedDataStore::add_timezone_event(std::int64_t account_id, const TimezoneEvent& event) {
  database_.session().run(
      "INSERT INTO timezone_events (account_id, timezone, timezone_format, event_description, "
      "start_time, received_at) VALUES (?, ?, ?, ?, ?, ?)",
      account_id, event.timezone, event.timezone_format, event.event_description, event.start_time,
      unix_now());
}

json ReceivedDataStore::timezone_events(std::int64_t account_id) {
  return database_.session().objects(
      {"timezone", "timezone_format", "event_description", "start_time"},
      "SELECT timezone, timezone_format, event_description, start_time FROM timezone_events "
      "WHERE account_id = ? ORDER BY id",
      account_id);
}

void ReceivedDataStore::add_assistant_post(std::int64_t account_id, const std::string& path,
                                           const std::string& body) {
  database_.session().run(
      "INSERT INTO assistant_posts (account_id, path, body, received_at) VALUES (?, ?, ?, ?)",
      account_id, path, body, unix_now());
}

json ReceivedDataStore::assistant_posts(std::int64_t account_id) {
  json posts = database_.session().objects(
      {"path", "body"}, "SELECT path, body FROM assistant_posts WHERE account_id = ? ORDER BY id",
      account_id);
  for (json& post : posts) {
    // Bodies are kept as text and parsed back here, so each post comes out as JSON again.
    // json::parse throws if a stored body is not JSON.
    post["body"] = json::parse(post["body"].get<std::string>());
  }
  return posts;
}

}  // namespace zentlow_service
