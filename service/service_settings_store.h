#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zentlow_service {

class Database;

// What the service offers every client alike: the released client version, the browser
// support list and the installer files.
class ServiceSettingsStore {
 public:
  explicit ServiceSettingsStore(Database& database) : database_(database) {}

  // {"major", "minor", "revision", "build"}; the client's own version until set.
  nlohmann::json client_version();
  void set_client_version(const nlohmann::json& version);

  nlohmann::json browser_support();
  void set_browser_support(const nlohmann::json& list);

  std::optional<std::string> installer(const std::string& name);
  void set_installer(const std::string& name, const std::string& content);

 private:
  std::optional<nlohmann::json> setting(const std::string& name);
  void set_setting(const std::string& name, const nlohmann::json& value);

  Database& database_;
};

}  // namespace zentlow_service
