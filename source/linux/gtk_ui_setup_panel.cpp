// The setup panel in the Assistant window, in place of a page the web view cannot show.
#include "config/config.h"
#include "core/debug_log.h"
#include "linux/gtk_ui.h"
#include "ui/web_page_addresses.h"

namespace zt {

namespace {

// The panel's size in page pixels.
constexpr int panel_width = 460;
constexpr int panel_height = 300;

}  // namespace

setup_panel::actions gtk_ui::panel_actions() {
  return {[this] { start_page_again(); },
          [this] {
            write_debug_log("[gtk_ui]ASSISTANT: panel dismissed", log_level::user_interface);
            gtk_widget_hide(GTK_WIDGET(window_));
          },
          [this] { ux_open_url(activation_page_url(settings().url.get())); }};
}

void gtk_ui::show_setup_panel(setup_panel_state state, const std::string& detail) {
  write_debug_log("[gtk_ui]ASSISTANT: setup panel state " + std::to_string(static_cast<int>(state)),
                  log_level::user_interface);
  panel_state_ = state;
  panel_.show_texts(setup_panel_texts_for(state, signed_in(), detail, "WebKitGTK"));
  gtk_stack_set_visible_child_name(GTK_STACK(stack_), "setup");
  cancel_pending_size();
  commit_window_frame(fitted_frame(panel_width, panel_height));
}

void gtk_ui::hide_setup_panel() {
  panel_state_ = setup_panel_state::page_shown;
  gtk_stack_set_visible_child_name(GTK_STACK(stack_), "page");
  apply_assistant_window_size(page_width_or_default(), page_height_or_default());
}

void gtk_ui::start_page_again() {
  show_setup_panel(setup_panel_state::starting, "");
  navigate_to_cached_page();
}

}  // namespace zt
