#include "account_store.h"

#include <stdexcept>

#include "database.h"
#include "secrets.h"
#include "unix_time.h"

namespace zentlow_service {

namespace {

constexpr std::int64_t kTokenLifetimeSeconds = 15 * 60;
constexpr const char* kAccountColumns = "id, email, account_key, data_key";

Account read_account(const Statement& row) {
  return Account{row.integer(0), row.text(1), row.text(2), row.text(3)};
}

std::optional<Account> find_account(Database& database, const std::string& column,
                                    const std::string& value) {
  if (value.empty()) {
    return std::nullopt;
  }
  auto session = database.session();
  const std::string sql =
      std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + column + " = ?";
  auto row = session.query(sql.c_str(), value);
  if (!row.step()) {
    return std::nullopt;
  }
  return read_account(row);
}

}  // namespace

Account AccountStore::create(const NewAccount& request) {
  Account account;
  account.account_key = random_hex(16);
  account.data_key = random_hex(20);
  account.email = request.email.empty() ? "user-" + random_hex(4) + "@zentlow.test" : request.email;
  auto session = database_.session();
  if (session.first<std::int64_t>("SELECT id FROM accounts WHERE email = ?", account.email)) {
    throw std::invalid_argument("An account with the email " + account.email + " exists");
  }
  session.run(
      "INSERT INTO accounts (email, password_hash, two_factor_code, account_key, data_key, "
      "team_id) VALUES (?, ?, ?, ?, ?, ?)",
      account.email, hash_password(request.password), request.two_factor_code, account.account_key,
      account.data_key, request.team_id);
  account.id = session.last_insert_id();
  return account;
}

std::optional<Account> AccountStore::find_by_account_key(const std::string& account_key) {
  return find_account(database_, "account_key", account_key);
}

std::optional<Account> AccountStore::find_by_data_key(const std::string& data_key) {
  return find_account(database_, "data_key", data_key);
}

std::vector<Account> AccountStore::all() {
  const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts ORDER BY id";
  return database_.session().rows(read_account, sql.c_str());
}

SignIn AccountStore::sign_in(const std::string& email, const std::string& password,
                             const std::string& two_factor_code) {
  auto session = database_.session();
  auto row = session.query(
      "SELECT id, email, account_key, data_key, password_hash, two_factor_code FROM accounts "
      "WHERE email = ?",
      email);
  if (!row.step() || !password_matches(password, row.text(4))) {
    return {SignInOutcome::wrong_credentials, std::nullopt};
  }
  const std::string expected_code = row.text(5);
  if (!expected_code.empty() && two_factor_code.empty()) {
    return {SignInOutcome::two_factor_required, std::nullopt};
  }
  if (!expected_code.empty() && two_factor_code != expected_code) {
    return {SignInOutcome::wrong_two_factor, std::nullopt};
  }
  return {SignInOutcome::signed_in, read_account(row)};
}

std::string AccountStore::create_team(const std::string& name) {
  const std::string team_key = random_hex(16);
  database_.session().run("INSERT INTO teams (name, team_key) VALUES (?, ?)", name, team_key);
  return team_key;
}

std::optional<std::int64_t> AccountStore::find_team(const std::string& team_key) {
  return database_.session().first<std::int64_t>("SELECT id FROM teams WHERE team_key = ?",
                                                 team_key);
}

Account AccountStore::team_member(std::int64_t team_id, const Device& device) {
  {
    auto session = database_.session();
    auto row = session.query(
        "SELECT a.id, a.email, a.account_key, a.data_key FROM accounts a JOIN devices d ON "
        "d.account_id = a.id WHERE a.team_id = ? AND d.computer_name = ? AND d.os_username = ?",
        team_id, device.computer_name, device.os_username);
    if (row.step()) {
      return read_account(row);
    }
  }
  NewAccount request;
  request.team_id = team_id;
  Account account = create(request);
  register_device(account.id, device);
  return account;
}

std::int64_t AccountStore::register_device(std::int64_t account_id, const Device& device) {
  auto session = database_.session();
  session.run(
      "INSERT INTO devices (account_id, computer_name, os_username, brand, make, model, "
      "platform_version, client_version, last_seen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (account_id, computer_name, os_username) DO UPDATE SET "
      "brand = IIF(excluded.brand = '', brand, excluded.brand), "
      "make = IIF(excluded.make = '', make, excluded.make), "
      "model = IIF(excluded.model = '', model, excluded.model), "
      "platform_version = IIF(excluded.platform_version = '', platform_version, "
      "excluded.platform_version), "
      "client_version = IIF(excluded.client_version = '', client_version, "
      "excluded.client_version), "
      "last_seen = excluded.last_seen",
      account_id, device.computer_name, device.os_username, device.brand, device.make, device.model,
      device.platform_version, device.client_version, unix_now());
  return *session.first<std::int64_t>(
      "SELECT id FROM devices WHERE account_id = ? AND computer_name = ? AND os_username = ?",
      account_id, device.computer_name, device.os_username);
}

std::vector<Device> AccountStore::devices(std::int64_t account_id) {
  return database_.session().rows(
      [](const Statement& row) {
        return Device{row.text(0), row.text(1), row.text(2), row.text(3),
                      row.text(4), row.text(5), row.text(6)};
      },
      "SELECT computer_name, os_username, brand, make, model, platform_version, client_version "
      "FROM devices WHERE account_id = ? ORDER BY id",
      account_id);
}

std::string AccountStore::issue_token(std::int64_t account_id,
                                      const std::string& after_activation_path) {
  const std::string token = random_hex(24);
  database_.session().run(
      "INSERT INTO sign_in_tokens (token, account_id, after_activation_path, expires_at) "
      "VALUES (?, ?, ?, ?)",
      token, account_id, after_activation_path, unix_now() + kTokenLifetimeSeconds);
  return token;
}

std::optional<TokenGrant> AccountStore::redeem_token(const std::string& token) {
  auto session = database_.session();
  Transaction transaction(session);
  std::optional<TokenGrant> grant;
  bool expired = false;
  {
    auto row = session.query(
        "SELECT a.id, a.email, a.account_key, a.data_key, t.after_activation_path, "
        "t.expires_at FROM sign_in_tokens t JOIN accounts a ON a.id = t.account_id "
        "WHERE t.token = ?",
        token);
    if (!row.step()) {
      return std::nullopt;
    }
    grant = TokenGrant{read_account(row), row.text(4)};
    expired = row.integer(5) < unix_now();
  }
  session.run("DELETE FROM sign_in_tokens WHERE token = ?", token);
  transaction.commit();
  if (expired) {
    return std::nullopt;
  }
  return grant;
}

}  // namespace zentlow_service
