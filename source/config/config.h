#pragma once
// The one process-wide settings object: the persisted settings of "zentlowd.json" and the
// run-time state that several threads share. Fields are accessed directly; text and list
// fields are guarded, scalars are atomics, so that concurrent readers never see a torn value.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZIRudo/zt_dynamic_structure.h"
#include "config/activation_service.h"
#include "config/guarded.h"
#include "core/time_utils.h"

namespace zt {

struct mirrored_account {
  std::string url;
  std::string account_key;
  bool operator==(const mirrored_account& other) const {
    return url == other.url && account_key == other.account_key;
  }
};

struct status_message {
  std::string text;
  int is_error = 0;  // 1: the tray shows its error state
};

struct system_description {
  std::string user_name;
  std::string computer_name;
  std::string manufacturer;
  std::string system_type;
  std::string model;
  std::string os_version;
};

struct current_activity {
  std::string process_name;
  std::string version;
  std::string window_title;
  std::string extended_info;
  std::string reserved;
};

class config {
 public:
  // `settings_path` is the settings file, `base_config_path` the enterprise start-up file
  // read on a first run.
  config(std::string settings_path, std::string base_config_path);

  // The process-wide instance over the standard paths, created and loaded on first use.
  static config& instance();

  void set_defaults();
  void load(const ZIRudo::DynamicStructure& settings);
  bool load_from_disk(const std::string& path);
  // What creating the instance loads: the settings file, then on a first run the base
  // configuration over it.
  void load_files();
  void save();

  bool is_authenticated() const;
  bool is_activated();
  bool has_identity_changed();

  // The service calls of activation; until one is installed, activation cannot be checked.
  void set_activation_service(std::shared_ptr<activation_service> service);

  void set_status(const std::string& text, int is_error);
  const std::string& settings_path() const { return settings_path_; }

  // Persisted settings.
  guarded<std::string> ux;
  guarded<std::string> account_key;
  guarded<std::string> data_key;
  guarded<std::string> enterprise_team_key;
  std::atomic<std::int64_t> enterprise_user_mode{0};
  guarded<std::string> enterprise_feedback_url;
  std::atomic<bool> enterprise_flag_for_uninstall{false};
  std::atomic<duration> focus_session_default_length{0};
  std::atomic<duration> scan_interval{0};
  std::atomic<duration> scan_partial_split_interval{0};
  std::atomic<duration> push_interval{0};
  std::atomic<duration> push_initial_interval{0};
  std::atomic<duration> pull_interval{0};
  std::atomic<duration> pull_initial_interval{0};
  guarded<std::string> url;
  guarded<std::string> api_url;
  std::atomic<bool> ssl_enabled{true};
  std::atomic<bool> corporate_network_workaround{false};
  std::atomic<bool> auto_start{true};
  std::atomic<bool> partial_scanning_enabled{false};
  std::atomic<bool> check_updates{true};
  std::atomic<time_point> last_update_check{0};
  std::atomic<time_point> last_successful_send{0};
  guarded<std::string> proxy_server;
  guarded<std::string> proxy_port;
  guarded<std::string> proxy_username;
  guarded<std::string> proxy_password_hash;
  std::atomic<bool> proxy_detect_enabled{true};
  std::atomic<bool> logging_enabled{true};
  std::atomic<bool> full_urls_enabled{true};
  std::atomic<bool> window_titles_enabled{true};
  std::atomic<bool> whitelist_enabled{false};
  std::atomic<std::int64_t> idle_time_start{0};
  std::atomic<std::int64_t> idle_time_away{0};
  std::atomic<std::int64_t> idle_activity_max_away{0};
  std::atomic<bool> offline_time_enabled{false};
  std::atomic<std::uint32_t> debug_log_level{2};
  std::atomic<bool> debug_log_send_enabled{false};
  std::atomic<bool> first_time_running{true};
  std::atomic<time_point> paused_until{0};
  std::atomic<bool> pausing_allowed{true};
  std::atomic<bool> quitting_allowed{true};
  std::atomic<bool> focused_time_allowed{true};
  std::atomic<bool> goto_dashboard_allowed{true};
  std::atomic<bool> log_idle_enabled{false};
  std::atomic<bool> premium_enabled{true};
  std::atomic<std::int64_t> firefox_level{1};
  std::atomic<bool> first_grabber_enabled{true};
  std::atomic<bool> backup_log{false};
  std::atomic<bool> ui_sounds_on{false};
  std::atomic<bool> assistant_always_on_top{false};
  guarded<std::string> last_version_launched;
  guarded<std::vector<std::string>> whitelist;
  guarded<std::vector<mirrored_account>> mirrored_accounts;
  guarded<std::vector<std::string>> idle_activities;

  // Run-time state, never saved.
  std::atomic<bool> activation_check_enabled{true};
  std::atomic<bool> activated{false};
  guarded<status_message> status;
  guarded<zt::system_description> system;
  guarded<zt::current_activity> activity;
  guarded<std::string> last_browser_seen;
  std::atomic<time_point> application_start_time{0};
  std::atomic<time_point> daemon_start_time{0};
  std::atomic<time_point> last_scan_time{0};
  std::atomic<time_point> last_push_time{0};
  std::atomic<time_point> last_pull_time{0};
  std::atomic<time_point> last_browser_support_pull_time{0};
  guarded<ZIRudo::DynamicStructure> browser_support;
  std::atomic<bool> browser_support_changed{false};
  std::atomic<bool> current_is_idle_activity{false};
  std::atomic<bool> unread_feed{false};
  std::atomic<bool> save_enabled{false};

 private:
  struct remembered_identity {
    std::string account_key;
    std::string computer_name;
    std::string user_name;
  };

  // Sets the defaults with the corrupt-configuration status, keeping the unreadable settings
  // file under another name so that no save can overwrite it.
  void replace_damaged_settings();
  ZIRudo::DynamicStructure to_structure() const;
  void activate_enterprise();
  void activate_silently();

  const std::string settings_path_;
  const std::string base_config_path_;
  guarded<remembered_identity> identity_;
  guarded<std::shared_ptr<activation_service>> activation_service_;
  std::mutex save_mutex_;
  // An unreadable settings file that could not be moved aside: no save of this run (a sign-out
  // turns saving on again) may replace it.
  std::atomic<bool> unreadable_file_in_place_{false};
};

}  // namespace zt
