/*
 * Holds the client's settings as one process-wide instance created on first use, loads them from
 * the settings file and, on first run, from the base file, and converts them through
 * visit_settings with a reader or a writer. A missing file is answered by saving the current
 * settings, a damaged settings file is moved aside and replaced by defaults, and saves go through
 * a temporary file renamed over the target. Activation asks an injected activation_service to
 * register or confirm the account key and reports the outcome as the status message, while the
 * remembered identity notices a changed account, computer or user.
 */
#include "config/config.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_exception.h"
#include "capture/default_browser_support.h"
#include "config/settings_reader.h"
#include "config/settings_writer.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/file_streams.h"
#include "core/paths.h"
#include "core/private_files.h"
#include "core/process_id.h"
#include "ui/service_addresses.h"
#include "ui/string_table.h"

namespace zt {
namespace {

// Set once by instance() and never cleared; read without a lock on the fast path.
std::atomic<config*> the_instance{nullptr};

ZIRudo::DynamicStructure parse_settings_text(const std::string& text) {
  return ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(text));
}

std::string read_whole_stream(std::istream& in) {
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The settings a file holds; throws when it cannot be read or holds no JSON object. The
// parser's message names the line and column of the first fault.
ZIRudo::DynamicStructure read_settings_file(const std::string& path) {
  // Binary mode hands the bytes to the parser without newline translation; a parse error throws
  // from the JSON parser.
  filesystem::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) throw std::runtime_error("the file cannot be opened for reading");
  const nlohmann::json parsed = nlohmann::json::parse(read_whole_stream(in));
  if (!parsed.is_object()) {
    throw std::runtime_error(std::string("the file holds a JSON ") + parsed.type_name() + ", not an object of settings");
  }
  return ZIRudo::DynamicStructure::FromJson(parsed);
}

bool file_is_missing(const std::string& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(filesystem::native_path(path), error);
  // When the answer itself fails, the file may well be there.
  return !exists && !error;
}

// `wanted`, or the first of `wanted`-2, `wanted`-3 ... that does not exist yet.
std::string unused_path(const std::string& wanted) {
  // If wanted and wanted-2 both exist the result is wanted-3; an error from exists ends the search
  // with the current candidate.
  std::string candidate = wanted;
  std::error_code error;
  for (int suffix = 2; std::filesystem::exists(filesystem::native_path(candidate), error); ++suffix) {
    candidate = wanted + "-" + std::to_string(suffix);
  }
  return candidate;
}

// A name no other writer of this process or of another process uses at the same moment.
std::string temporary_sibling(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the counter separates calls within one, e.g.
  // settings.json.tmp-4120-0, then -1.
  return path + ".tmp-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

config::config(std::string settings_path, std::string base_config_path)
    : settings_path_(std::move(settings_path)), base_config_path_(std::move(base_config_path)) {
  set_defaults();
}

config& config::instance() {
  // Fast path without the lock; the second check under the lock keeps two threads from both
  // creating an instance.
  if (config* existing = the_instance.load(std::memory_order_acquire)) return *existing;
  // Recursive: loading the files writes log lines, and every log line asks for the instance.
  static std::recursive_mutex creation;
  std::lock_guard<std::recursive_mutex> lock(creation);
  if (config* existing = the_instance.load(std::memory_order_acquire)) return *existing;
  auto* created = new config(settings_file_path(), base_config_path());  // lives until exit
  // Published before load_files, so the log lines written while loading find this instance instead
  // of entering creation again.
  the_instance.store(created, std::memory_order_release);
  created->load_files();
  return *created;
}

void config::load_files() {
  load_from_disk(settings_path_);
  // The base file is read only when first_time_running is still set after the settings file was
  // loaded.
  if (first_time_running) load_from_disk(base_config_path_);
}

void config::set_defaults() {
  // set_defaults always ends with saving enabled; replace_damaged_settings turns it off again
  // afterwards when the damaged file stays in place.
  save_enabled = false;
  activation_check_enabled = true;
  activated = false;
  current_is_idle_activity = false;
  ux = std::string("zev");
  identity_ = remembered_identity{};
  account_key = std::string();
  data_key = std::string();
  enterprise_team_key = std::string();
  enterprise_user_mode = 0;
  enterprise_feedback_url = std::string();
  enterprise_flag_for_uninstall = false;
  focus_session_default_length = seconds(25 * 60);
  scan_interval = seconds(1);
  scan_partial_split_interval = seconds(60);
  push_interval = seconds(180);
  push_initial_interval = seconds(180);
  pull_interval = seconds(300);
  pull_initial_interval = seconds(30);
  url = std::string(service_web_host);
  api_url = std::string(service_api_host);
  ssl_enabled = true;
  corporate_network_workaround = false;
  auto_start = true;
  partial_scanning_enabled = false;
  check_updates = true;
  proxy_detect_enabled = true;
  logging_enabled = true;
  full_urls_enabled = true;
  window_titles_enabled = true;
  whitelist_enabled = false;
  idle_time_start = 300;
  idle_time_away = 300;
  idle_activity_max_away = 14400;
  offline_time_enabled = false;
  debug_log_level = 2;
  debug_log_send_enabled = false;
  first_time_running = true;
  pausing_allowed = true;
  quitting_allowed = true;
  focused_time_allowed = true;
  goto_dashboard_allowed = true;
  log_idle_enabled = false;
  premium_enabled = true;
  firefox_level = 1;
  first_grabber_enabled = true;
  backup_log = false;
  ui_sounds_on = false;
  assistant_always_on_top = false;
  last_update_check = invalid_time();
  last_successful_send = invalid_time();
  // One second in the past, so this time has already passed at start.
  paused_until = now() - seconds(1);
  proxy_server = std::string();
  proxy_port = std::string();
  proxy_username = std::string();
  proxy_password_hash = std::string();
  last_version_launched = std::string();
  whitelist = std::vector<std::string>();
  mirrored_accounts = std::vector<mirrored_account>();
  idle_activities = std::vector<std::string>();
  browser_support = parse_settings_text(default_browser_support_json);
  browser_support_changed = true;
  save_enabled = true;
}

void config::load(const ZIRudo::DynamicStructure& settings) {
  // Anything but a structure, such as an array, is ignored and leaves the settings unchanged.
  if (settings.GetType() != ZIRudo::DynamicStructure::StructureType) return;
  settings_reader reader(settings);
  visit_settings(*this, reader);
  // Reset after each load, so the next has_identity_changed call takes the loaded account and
  // system as its baseline.
  identity_ = remembered_identity{};
}

bool config::load_from_disk(const std::string& path) {
  const bool is_settings_file = path == settings_path_;
  // A missing file, whichever path was asked for, is answered by saving the current settings to
  // the settings file, and the call reports false.
  if (file_is_missing(path)) {
    save();
    write_debug_log(std::string("[config:load_from_disk] Unable to open configuration file for reading - ") +
                        (is_settings_file ? "using defaults: " : "no base settings to add: ") + path,
                    log_level::errors);
    return false;
  }
  try {
    // True only when the file parsed as a JSON object; read and parse failures land in the
    // handlers below.
    load(read_settings_file(path));
    return true;
  } catch (const std::exception& error) {
    write_debug_log(std::string("[config:load_from_json_on_disk] Caught std::exception loading config: ") +
                        error.what(),
                    log_level::errors | log_level::debug);
  } catch (...) {
    // Handled as above; there is no message to log.
  }
  if (is_settings_file) {
    replace_damaged_settings();
  } else {
    // Not the client's own file: it stays where it is, and the settings read so far stand.
    write_debug_log("[config:load_from_disk] Ignoring the damaged configuration file " + path, log_level::errors);
  }
  return false;
}

void config::replace_damaged_settings() {
  // Defaults first, so the settings in memory are usable whether or not the file can be moved.
  set_defaults();
  set_status(status_text("status_message_corrupt_config"), 1);
  write_debug_log("[config:load_from_json_on_disk] Error reading configuration file - resetting to default configuration",
                  log_level::errors);
  // The damaged file may hold the user's keys: it is moved aside before the defaults can be saved
  // over it.
  const std::string kept = unused_path(settings_path_ + ".damaged-" + time_to_iso_string(now()));
  std::error_code error;
  // The new name is the settings path plus .damaged- and the current time in ISO form, with -2, -3
  // and so on appended by unused_path when that name exists.
  std::filesystem::rename(filesystem::native_path(settings_path_), filesystem::native_path(kept), error);
  if (!error) {
    write_debug_log("[config:load_from_disk] Kept the damaged configuration file " + settings_path_ + " as " + kept,
                    log_level::errors);
    return;
  }
  // save() returns early while either of these stops it, so the defaults are not written over the
  // damaged file.
  save_enabled = false;
  unreadable_file_in_place_ = true;
  write_debug_log("[config:load_from_disk] Unable to move the damaged configuration file " + settings_path_ +
                      " aside (" + error.message() + ") - settings will not be saved over it",
                  log_level::errors);
}

ZIRudo::DynamicStructure config::to_structure() const {
  settings_writer writer(!enterprise_team_key.get().empty());
  visit_settings(*this, writer);
  return writer.result();
}

void config::save() {
  // Nothing is written while saving is disabled or a damaged settings file could not be moved
  // aside.
  if (!save_enabled || unreadable_file_in_place_) return;
  // The text is built before the lock is taken; only the file work runs under it.
  std::ostringstream text;
  ZIRudo::WriteText(text, to_structure());
  const std::string contents = text.str();

  // Written beside the file and renamed over it: a crash or a concurrent save never leaves a
  // half-written settings file behind.
  std::lock_guard<std::mutex> lock(save_mutex_);
  const std::string temporary = temporary_sibling(settings_path_);
  bool written = false;
  {
    platform::prepare_private_file(temporary);
    filesystem::ofstream out(temporary, std::ios::trunc | std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    // good() after flush covers both a failed open and a failed write.
    written = out.good();
  }
  std::error_code error;
  // The rename replaces the settings file in one step and is skipped when the write failed, so
  // either failure leaves the old file as it was.
  if (written) std::filesystem::rename(filesystem::native_path(temporary), filesystem::native_path(settings_path_), error);
  if (!written || error) {
    std::filesystem::remove(filesystem::native_path(temporary), error);
    write_debug_log("[config:save] Unable to write configuration file " + settings_path_, log_level::errors);
  }
}

void config::set_status(const std::string& text, int is_error) { status = status_message{text, is_error}; }

bool config::is_authenticated() const {
  // Both keys must be set; the first missing one is logged.
  if (account_key.get().empty()) {
    write_debug_log("[config::is_authenticated] No account key", log_level::service);
    return false;
  }
  if (data_key.get().empty()) {
    write_debug_log("[config::is_authenticated] No data key", log_level::service);
    return false;
  }
  return true;
}

void config::set_activation_service(std::shared_ptr<activation_service> service) {
  activation_service_ = std::move(service);
}

void config::activate_enterprise() {
  // Without an injected service nothing is changed.
  const auto service = activation_service_.get();
  if (!service) return;
  try {
    // On a network failure the assignment never happens, so the account key stays as it was and
    // the error text becomes the status.
    account_key = service->activate_enterprise(enterprise_team_key.get());
    save();
    activated = true;
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log("[config::is_activated] Caught ZIRudo::Network::Exception", log_level::errors | log_level::network | log_level::service);
    set_status(error.message, 1);
  }
}

void config::activate_silently() {
  const auto service = activation_service_.get();
  if (!service) {
    write_debug_log("[config::is_activated] No activation service available.", log_level::service);
    return;
  }
  write_debug_log("[config::is_activated] sending activate message request.", log_level::service);
  try {
    service->activate_silent();
    write_debug_log("[config::is_activated] activate message successful response.", log_level::service);
    // From now on is_activated answers from activated without asking the service, and the
    // activation check is turned off.
    activated = true;
    set_status(status_text("status_message_activation_success"), 0);
    activation_check_enabled = false;
  } catch (const ZIRudo::Network::InvalidKey& error) {
    write_debug_log("[config::is_activated] Caught ZIRudo::Network::InvalidKey", log_level::errors | log_level::network | log_level::service);
    set_status(error.message, 1);
    // Both keys are cleared and saved, so the next is_activated has no account key to confirm: it
    // registers anew when a team key is set, or returns false.
    account_key = std::string();
    save();
    data_key = std::string();
    save();
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log("[config::is_activated] Caught ZIRudo::Network::Exception", log_level::errors | log_level::network | log_level::service);
    // Other network failures keep the keys and leave activated unchanged, so the next is_activated
    // asks again.
    set_status(error.message, 1);
  }
}

bool config::is_activated() {
  // Order matters: a cached success answers at once, a disabled check answers false, a team key
  // without an account key registers first, and only with both keys present is the stored key
  // confirmed.
  if (activated) return true;
  if (!activation_check_enabled) return false;
  if (!enterprise_team_key.get().empty() && account_key.get().empty()) activate_enterprise();
  if (account_key.get().empty()) {
    write_debug_log("[config::is_activated] get_account_key() == \"\": return false", log_level::service);
    return false;
  }
  if (data_key.get().empty()) {
    write_debug_log("[config::is_activated] get_data_key() == \"\": return false", log_level::service);
    set_status("Zentlow needs to re-authenticate for data access.", 1);
    return false;
  }
  activate_silently();
  write_debug_log(std::string("[config::is_activated] returning: ") + (activated ? "1" : "0"), log_level::service);
  return activated;
}

bool config::has_identity_changed() {
  const std::string current_key = account_key.get();
  const zt::system_description current_system = system.get();
  bool changed = false;
  identity_.update([&](remembered_identity& remembered) {
    // Empty remembered fields are filled from the current values first, so after a load or on
    // first use those fields compare equal.
    if (remembered.account_key.empty()) remembered.account_key = current_key;
    if (remembered.computer_name.empty()) remembered.computer_name = current_system.computer_name;
    if (remembered.user_name.empty()) remembered.user_name = current_system.user_name;
    // Remembered computer A and current B: changed is true, all three fields are replaced, and the
    // next call with B reports no change. An empty current value against a remembered one also
    // counts as a change.
    changed = remembered.account_key != current_key || remembered.computer_name != current_system.computer_name ||
              remembered.user_name != current_system.user_name;
    if (changed) remembered = {current_key, current_system.computer_name, current_system.user_name};
  });
  if (changed) {
    write_debug_log("[config:has_identity_changed]identity has changed!", log_level::warnings);
  } else {
    write_debug_log("[config:has_identity_changed]identity has not changed", log_level::debug);
  }
  return changed;
}

}  // namespace zt
