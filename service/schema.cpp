/*
 * Holds the SQL for every table and index the stores use, and runs it as one script on the
 * database session. Each statement creates only what is missing, so running it on an existing file
 * keeps its tables and rows and adds any new tables or indexes.
 */
#include "schema.h"

#include "database.h"

namespace zentlow_service {

namespace {

// Rules the stores rely on: an email, an account key and a data key each belong to one account,
// and a team key to one team. A device is one row per account, computer name and OS user. Uploads
// admit one row per account and file uuid, so the same file uuid cannot be recorded twice for an
// account. Installer content is a BLOB and setting values are text. Activity start and end times
// are kept as text, and time-zone start times as REAL.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS teams (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  team_key TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  two_factor_code TEXT NOT NULL,
  account_key TEXT NOT NULL UNIQUE,
  data_key TEXT NOT NULL UNIQUE,
  team_id INTEGER REFERENCES teams(id),
  config TEXT NOT NULL DEFAULT '{}',
  global_state TEXT,
  block_settings TEXT
);
CREATE TABLE IF NOT EXISTS devices (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  computer_name TEXT NOT NULL,
  os_username TEXT NOT NULL,
  brand TEXT NOT NULL DEFAULT '',
  make TEXT NOT NULL DEFAULT '',
  model TEXT NOT NULL DEFAULT '',
  platform_version TEXT NOT NULL DEFAULT '',
  client_version TEXT NOT NULL DEFAULT '',
  last_seen INTEGER NOT NULL,
  UNIQUE (account_id, computer_name, os_username)
);
CREATE TABLE IF NOT EXISTS sign_in_tokens (
  token TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  after_activation_path TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pending_messages (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  code INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pending_alerts (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  text TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS web_notifications (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  icon TEXT,
  meeting_url TEXT,
  expires_at TEXT
);
CREATE TABLE IF NOT EXISTS focus_sessions (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  started_at INTEGER NOT NULL,
  duration_minutes INTEGER NOT NULL,
  options TEXT NOT NULL,
  ended_at INTEGER
);
CREATE TABLE IF NOT EXISTS uploads (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  file_uuid TEXT NOT NULL,
  device_id INTEGER REFERENCES devices(id),
  received_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, file_uuid)
);
CREATE TABLE IF NOT EXISTS activities (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  device_id INTEGER REFERENCES devices(id),
  file_uuid TEXT NOT NULL,
  application TEXT NOT NULL,
  version TEXT NOT NULL,
  title TEXT NOT NULL,
  extended_info TEXT NOT NULL,
  start_time TEXT NOT NULL,
  end_time TEXT NOT NULL,
  duration_seconds INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS activities_by_account ON activities(account_id);
-- Finds a stored row identical to an uploaded one; added to older files on their next opening.
CREATE INDEX IF NOT EXISTS activities_by_device_and_start
  ON activities(account_id, device_id, start_time);
CREATE TABLE IF NOT EXISTS debug_logs (
  id INTEGER PRIMARY KEY,
  account_key TEXT NOT NULL,
  computer_name TEXT NOT NULL,
  os_username TEXT NOT NULL,
  text TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS timezone_events (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  timezone TEXT NOT NULL,
  timezone_format TEXT NOT NULL,
  event_description TEXT NOT NULL,
  start_time REAL NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS assistant_posts (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  path TEXT NOT NULL,
  body TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS service_settings (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS installers (
  name TEXT PRIMARY KEY,
  content BLOB NOT NULL
);
)sql";

}  // namespace

// This can run at every start. Because each statement says IF NOT EXISTS, a table already in the
// file is left as it is, so a column added to a CREATE TABLE here does not reach a file whose
// table already exists.
void create_schema(Database& database) { database.session().execute_script(kSchema); }

}  // namespace zentlow_service
