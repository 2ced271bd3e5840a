/*
 * Holds the fixed key-to-text map and the two lookups over it. The map is built on first use from
 * literal texts, some with links or a domain taken from the shared service addresses, and is only
 * read afterwards. status_text falls back to the key itself, so a caller always gets something
 * printable, and format_status fills the "%$%" markers of that text from left to right, leaving
 * any beyond the third.
 */
#include "ui/string_table.h"

#include <map>
#include <string_view>

#include "ui/service_addresses.h"

namespace zt {
namespace {

// The marker format_status replaces; texts put it where a value such as a time, a count of minutes
// or a server message goes.
constexpr std::string_view placeholder = "%$%";

using string_table = std::map<std::string, std::string>;

// Builds an HTTPS link on the shared web host; `path` must begin with a slash, as every use here
// does, or the host and path run together.
std::string service_web_page(const char* path) {
  return std::string("https://") + service_web_host + path;
}

// Each entry is a key and its English text; std::map keeps keys unique, and when built from an
// initializer list a repeated key keeps only its first text.
string_table build_table() {
  // Texts containing "%$%" are meant for format_status; read through status_text alone they show
  // the marker as it is.
  return {
      {"status_message_awaiting_activation", "Waiting for you to Activate"},
      {"status_message_activating", "Activating this computer..."},
      {"status_message_activation_registering", "Registering computer..."},
      {"status_message_activation_verifying", "Verifying this computer..."},
      {"status_message_activation_verifying_page", "Opening verification page..."},
      {"status_message_activation_verifying_wait", "Waiting for you to verify on the webpage..."},
      {"status_message_activation_verifying_success", "Verification successful!"},
      {"status_message_activation_incomplete",
       "This computer has not yet been activated.  Enter your activation information and click "
       "Activate."},
      {"status_message_activation_invalid_email", "Missing or bad email"},
      {"status_message_activation_invalid_password", "Missing or invalid password"},
      {"status_message_activation_cancelled", "Activation cancelled on website. Please try again."},
      {"status_message_activation_timeout", "Activation timed out. Please try again."},
      {"status_message_activation_finishing", "Activation successful! Finishing up..."},
      {"status_message_activation_finished", "Zentlow has been activated."},
      {"status_message_activation_success",
       "Activation Successful. Awaiting status update. This typically takes less than 3 minutes."},
      {"status_message_fatal_error",
       "Fatal error encountered! Zentlow may need to be restarted or re-installed. If this problem "
       "persists, go to " +
           service_web_page("/help")},
      {"status_message_corrupt_config", "Error reading configuration - resetting to default"},
      {"status_message_update_successful", "Checking for updates successful. Finishing up..."},
      {"status_message_is_paused", "Zentlow is paused or not enabled due to a logging schedule."},
      {"status_message_was_paused", "Zentlow is now logging, status will update shortly."},
      {"status_message_disabled_by_admin",
       "Zentlow has been disabled by the account administrator."},
      {"status_message_sent_data_at", "Successfully sent data at %$%"},
      {"status_message_reactivating", "Reactivating this computer..."},
      {"status_message_reactivation_success", "Reactivation successful!"},
      {"status_error_contact_support", "Problem sending log data, please contact Zentlow Support."},
      {"status_error_servers_unavailable",
       "Servers unavailable - we'll be back shortly. None of your data will be lost."},
      {"status_error_internet_unavailable",
       "Unable to connect to the internet. No data will be lost, we'll try again in 3 to 30 min."},
      {"status_error_proxy_settings",
       "Proxy Error! Check proxy settings (" + service_web_page("/proxy") + " for help)"},
      {"status_error_connection_timeout",
       "Connection timeout to the Zentlow servers. This could indicate a Proxy or Firewall "
       "configuration problem."},
      {"status_error_firewall_blocking",
       "Could not connect to the Zentlow servers. Your Firewall hardware or software is likely "
       "blocking Zentlow."},
      {"status_error_unable_to_resolve",
       std::string("Unable to resolve ") + service_domain + ". Potential DNS issue."},
      {"status_error_invalid_response",
       "Invalid response while communicating with the Zentlow server."},
      {"status_error_unhandled_error", "Problem with network, please contact Zentlow Support."},
      {"status_error_invalid_ztcode", "Server reporting: %$%"},
      {"menu_item_help", "Help..."},
      {"menu_item_dashboard", "Go to Dashboard..."},
      {"menu_item_reports", "Reports"},
      {"menu_item_report_activities", "Activities"},
      {"menu_item_report_categories", "Categories"},
      {"menu_item_report_productivity", "Productivity"},
      {"menu_item_report_highlights", "Highlights"},
      {"menu_item_report_organization", "Your Organization"},
      {"menu_item_goals_and_alerts", "Goals & Alerts..."},
      {"menu_item_focus", "Start Stillhour"},
      {"menu_item_focus_15", "For 15 minutes"},
      {"menu_item_focus_30", "For 30 minutes"},
      {"menu_item_focus_60", "For 1 hour"},
      {"menu_item_focus_120", "For 2 hours"},
      {"menu_item_focus_tomorrow", "Until tomorrow"},
      {"menu_item_focus_custom", "Custom..."},
      {"menu_item_preferences", "Preferences"},
      {"menu_item_preferences_account_settings", "Account & billing settings..."},
      {"menu_item_preferences_privacy_settings", "Privacy & schedule settings..."},
      {"menu_item_preferences_proxy_settings", "Proxy settings for this device"},
      {"menu_item_preferences_sign_out", "Sign out this device"},
      {"menu_item_focus_time", "Start Stillhour..."},
      {"menu_item_focused_mode", "Focused Mode"},
      {"menu_item_focused_minutes_left", "Focused for %$% minutes"},
      {"menu_item_pause", "Pause"},
      {"menu_item_pause_15", "Pause for 15 minutes"},
      {"menu_item_pause_60", "Pause for 1 hour"},
      {"menu_item_pause_tomorrow", "Pause until tomorrow"},
      {"menu_item_pause_info_minutes_left", "Paused for %$% minutes"},
      {"menu_item_pause_info_tomorrow", "Paused until midnight"},
      {"menu_item_unpause", "Unpause"},
      {"menu_item_startup", "Start at Login"},
      {"menu_item_updates", "Check for Updates..."},
      {"menu_item_quit", "Quit Zentlow"},
      {"menu_item_enterprise_logging_on", "Activity Logging: On"},
      {"menu_item_enterprise_logging_off", "Activity Logging: Off"},
      {"menu_item_enterprise_logging_paused", "Activity Logging: Paused"},
      {"menu_item_enterprise_start_reporting", "Start Zentlow..."},
      {"menu_item_enterprise_stop_reporting", "Stop Zentlow..."},
      {"menu_item_enterprise_personal_reports", "Turn On Personal Reports..."},
      {"menu_item_enterprise_learn_more", "Learn More..."},
      {"menu_item_enterprise_feedback", "Feedback..."},
      {"download_extension_title", "Zentlow Browser Extension"},
      {"download_extension_promt",
       "A Zentlow browser extension is needed to collect website information from your browser.  "
       "Click OK to download now."},
      {"stillhour_alert_started_for", "Focus session started for %$% minutes."},
      {"stillhour_alert_until_midnight", "Focus session started until midnight."},
      {"stillhour_alert_error_paused", "Focus not started because Zentlow is paused."},
      {"stillhour_window_focus_for", "Focus for"},
      {"stillhour_window_minutes", "minutes"},
      {"stillhour_window_description", "to configure your blocking settings."},
      {"stillhour_window_description_link", "Click here"},
      {"alert_message_pause_ended", "Zentlow is now unpaused."},
      {"alert_message_update_needs_admin",
       "A Zentlow update is available, but this copy was installed for all users and needs an "
       "administrator to update it. Please ask your IT team to install the latest version."},
  };
}

// Filled completely inside the static's initialisation, which the language makes thread-safe;
// never written afterwards.
const string_table& table() {
  // Built on the first call from either lookup; build_table runs only once.
  static const string_table entries = build_table();
  return entries;
}

}  // namespace

// An unknown key comes back unchanged, so a missing entry shows its key rather than an empty line.
std::string status_text(const std::string& key) {
  // find and end both go through table(), which returns the same map each time, so comparing the
  // iterator with end() is valid.
  const auto found = table().find(key);
  return found == table().end() ? key : found->second;
}

std::string format_status(const std::string& key, const std::string& first,
                          const std::string& second, const std::string& third) {
  // Example: "status_message_sent_data_at" with "10:02" gives "Successfully sent data at 10:02"; a
  // key whose text has no markers comes back unchanged.
  std::string text = status_text(key);
  // Trace: in "a %$% b %$%" with first argument "%$%", the marker at 2 is replaced, search_from
  // becomes 5, so the next search skips the inserted copy and finds the original marker at 8,
  // which the empty second argument removes.
  std::string::size_type search_from = 0;
  for (const std::string* argument : {&first, &second, &third}) {
    const auto at = text.find(placeholder, search_from);
    // With fewer markers than arguments the rest are ignored; markers past the third stay in the
    // text.
    if (at == std::string::npos) break;
    text.replace(at, placeholder.size(), *argument);
    // The search resumes right after the inserted text, not after the old marker, because the
    // replacement changes the text's length; an empty argument just removes its marker.
    search_from = at + argument->size();
  }
  return text;
}

}  // namespace zt
