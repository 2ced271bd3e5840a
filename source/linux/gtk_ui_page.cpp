// The Assistant page in the window's web view: the host key, navigation to the cached page,
// scripts in both directions, the page's health check and the load error page.
#include <glib.h>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "linux/gtk_ui.h"
#include "ui/assistant_page_events.h"
#include "ui/host_scripts.h"
#include "ui/load_error_page.h"

namespace zt {

namespace {

void log_page(const std::string& line) { write_debug_log("[gtk_ui]ASSISTANT: " + line, log_level::user_interface); }
// A failed call the user does not see.
void log_page_warning(const std::string& line) {
  write_debug_log("[gtk_ui]ASSISTANT: " + line, log_level::user_interface | log_level::errors);
}

// What the log keeps of a page message: its beginning.
std::string log_excerpt(const std::string& text) {
  constexpr std::size_t kept = 2000;
  return text.size() <= kept ? text : text.substr(0, kept) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

void gtk_ui::inject_host_key_script() {
  if (!page_) return;
  // Scripts of the user content manager are in place for the next document at once, so a
  // navigation never needs to wait for this one.
  page_->set_host_key_script(host_key_script(settings().data_key.get()));
  log_page("key injection script registered");
}

void gtk_ui::navigate_to_cached_page() {
  showing_error_page_ = false;
  gchar* uri = g_filename_to_uri(assistant_page_path().c_str(), nullptr, nullptr);
  if (!uri) {
    show_load_error_page();
    return;
  }
  page_->navigate(uri);
  g_free(uri);
}

void gtk_ui::reload_assistant_window() {
  log_page("reload assistant window");
  if (page_) navigate_to_cached_page();
}

void gtk_ui::on_page_loaded() {
  log_page("load finished");
  // A web process that shows a document works again.
  if (panel_state_ == setup_panel_state::starting) hide_setup_panel();
  if (!page_loaded_once_) {
    page_loaded_once_ = true;
    on_ui_ready();
  }
}

void gtk_ui::on_web_message(const std::string& json) {
  log_page("web message: " + log_excerpt(json));
  if (const auto size = resize_frame_ready_size(json)) {
    if (pending_size_.acknowledged_by(size->first, size->second)) commit_pending_size();
    return;
  }
  on_respond_to_webview_events(*this, json);
}

void gtk_ui::on_web_process_gone(const std::string& why) {
  set_page_ready(false);
  // The error page runs in a web process of its own; when that one ends too, or a new start
  // does, the web view cannot show a page and the panel says so.
  if (showing_error_page_ || panel_state_ == setup_panel_state::starting) {
    log_page_warning("web process ended again: " + why);
    show_setup_panel(setup_panel_state::start_failed, why);
    return;
  }
  show_load_error_page();
}

void gtk_ui::send_javascript_to_assistant_webview(const std::string& script) {
  log_page("send_javascript_to_assistant_webview: " + script);
  if (!page_) return;
  page_->run_script(script, [script](bool ran, const std::string& result) {
    if (ran) {
      log_page("script result " + (result.empty() ? std::string("null") : result));
    } else {
      log_page_warning("script failed (" + result + ") for: " + script);
    }
  });
}

void gtk_ui::show_ready_page() {
  // The page gets another chance each time the window opens.
  if (panel_state_ == setup_panel_state::start_failed) {
    start_page_again();
  } else if (showing_error_page_) {
    navigate_to_cached_page();
  }
  if (!is_assistant_window_visible() || minimised_by_user_) {
    place_assistant_window(page_width_or_default(), page_height_or_default());
  }
  set_assistant_always_on_top(settings().assistant_always_on_top);
  gtk_window_present(window_);
  if (first_show_) {
    first_show_ = false;
    page_->run_script("location.reload();", [](bool, const std::string&) {});
    if (!signed_in()) {
      write_debug_log("[gtk_ui]ASSISTANT: skipping first-show refresh, client not authenticated",
                      log_level::network | log_level::user_interface);
    } else if (services().refresh_page_cache) {
      first_show_refresh_.start(services().refresh_page_cache, [this] { g_idle_add(on_refresh_failed, this); });
    }
  }
  ping_webview();
  queue_java_script(show_assistant_script());
}

gboolean gtk_ui::on_refresh_failed(gpointer self) {
  static_cast<gtk_ui*>(self)->show_load_error_page();
  return G_SOURCE_REMOVE;
}

void gtk_ui::ping_webview() {
  if (!page_ || !page_ready()) return;
  page_->run_script("ZEV.client.ping()", [this](bool ran, const std::string& answer) {
    log_page("ping answered " + answer);
    if (ran && answer == "\"pong\"") return;
    log_page_warning("ping failed; refreshing the cached assistant");
    set_page_ready(false);
    refresh_page_cache_or_show_load_error();
  });
}

bool gtk_ui::refresh_page_cache_or_show_load_error() {
  // A refreshed cache reloads the page by itself (through the UI event queue).
  const bool refreshed = services().refresh_page_cache && services().refresh_page_cache();
  if (!refreshed) show_load_error_page();
  return refreshed;
}

void gtk_ui::show_load_error_page() {
  write_debug_log("[gtk_ui]ASSISTANT: showing load error page", log_level::network | log_level::user_interface);
  if (!page_) return;
  showing_error_page_ = true;
  page_->navigate_to_string(load_error_page);
  set_page_ready(false);
}

}  // namespace zt
