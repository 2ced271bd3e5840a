// What the GTK user interface hands to its tray and help window, and what they ask of the
// Assistant window.
#include "core/debug_log.h"
#include "linux/gtk_ui.h"

namespace zt {

void gtk_ui::set_tray_state(std::int32_t state) {
  console_ui::set_tray_state(state);
  tray_.set_state(state);
}

void gtk_ui::ux_display_alert_message(const std::string& text) {
  console_ui::ux_display_alert_message(text);
  tray_.show_alert(text);
}

void gtk_ui::show_help_window() { help_.show(); }

bool gtk_ui::is_help_window_visible() { return help_.visible(); }

void gtk_ui::set_help_status_text(const std::string& text) { help_.set_text(text); }

void gtk_ui::set_help_field(scan_field field, const std::string& text) { help_.set_field(field, text); }

bool gtk_ui::help_check_box(const debug_log_check_box& box) { return help_.checked(box); }

void gtk_ui::set_help_check_box(const debug_log_check_box& box, bool checked) { help_.set_checked(box, checked); }

tray_window_hooks gtk_ui::tray_hooks() {
  return {[this] {
            const bool refreshed = refresh_page_cache_or_show_load_error();
            write_debug_log(std::string("[gtk_ui] refresh assistant: ") + (refreshed ? "1" : "0"),
                            log_level::user_interface);
          },
          [this] { return minimised_by_user_; }, [this] { restore_window(); }, [this] { return window_in_use(); }};
}

bool gtk_ui::window_in_use() const {
  return window_ && gtk_widget_get_visible(GTK_WIDGET(window_)) && !minimised_by_user_ &&
         gtk_window_is_active(window_);
}

// The window's own restore then tells the page it is visible again.
void gtk_ui::restore_window() {
  gtk_window_deiconify(window_);
  gtk_window_present(window_);
}

}  // namespace zt
