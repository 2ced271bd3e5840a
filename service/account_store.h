#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentlow_service {

class Database;

struct Account {
  std::int64_t id = 0;
  std::string email;
  std::string account_key;
  std::string data_key;
};

struct NewAccount {
  std::string email;  // generated when empty
  std::string password;
  std::string two_factor_code;  // when set, a password sign-in must carry it
  std::optional<std::int64_t> team_id;
};

// A computer and operating-system user that an account's client runs under.
struct Device {
  std::string computer_name;
  std::string os_username;
  std::string brand;
  std::string make;
  std::string model;
  std::string platform_version;
  std::string client_version;
};

enum class SignInOutcome { signed_in, wrong_credentials, two_factor_required, wrong_two_factor };

struct SignIn {
  SignInOutcome outcome = SignInOutcome::wrong_credentials;
  std::optional<Account> account;
};

struct TokenGrant {
  Account account;
  std::string after_activation_path;
};

// Accounts, enterprise teams, devices and sign-in tokens.
class AccountStore {
 public:
  explicit AccountStore(Database& database) : database_(database) {}

  // Throws std::invalid_argument when the email is taken.
  Account create(const NewAccount& request);
  std::optional<Account> find_by_account_key(const std::string& account_key);
  std::optional<Account> find_by_data_key(const std::string& data_key);
  std::vector<Account> all();

  SignIn sign_in(const std::string& email, const std::string& password,
                 const std::string& two_factor_code);

  // Returns the new team's key.
  std::string create_team(const std::string& name);
  std::optional<std::int64_t> find_team(const std::string& team_key);
  // The team's account for this device, created on its first activation.
  Account team_member(std::int64_t team_id, const Device& device);

  // Records the device under the account (or refreshes it) and returns its id. Empty
  // description fields keep what was recorded before.
  std::int64_t register_device(std::int64_t account_id, const Device& device);
  std::vector<Device> devices(std::int64_t account_id);

  std::string issue_token(std::int64_t account_id, const std::string& after_activation_path);
  // A token is good for one activation within its lifetime.
  std::optional<TokenGrant> redeem_token(const std::string& token);

 private:
  Database& database_;
};

}  // namespace zentlow_service
