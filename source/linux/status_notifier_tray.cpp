#include "linux/status_notifier_tray.h"

#include <utility>

#include "config/config.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"
#include "ui/taskbar_progress.h"
#include "ui/tray_icon_rules.h"
#include "ui/tray_texts.h"
#include "ui/ui.h"

namespace zt {

namespace {

constexpr const char* tooltip = "Zentlow";

std::string percent_text(const taskbar_progress& progress) {
  return std::to_string(progress.completed * 100 / progress.total) + "%";
}

}  // namespace

status_notifier_tray::status_notifier_tray(ui& owner, const std::string& asset_folder, tray_window_hooks window,
                                           sound_file_player play)
    : ui_(owner),
      window_(std::move(window)),
      menu_(owner.settings().is_activated(), [this](int command) { run_command(command); }, [this] { on_click(); }),
      indicator_(asset_folder, menu_.menu(), menu_.activation_item()),
      notifier_(asset_folder, [&owner] { return owner.settings().ui_sounds_on.load(); }, std::move(play)) {
  indicator_.set_tooltip(tooltip);
}

void status_notifier_tray::set_state(std::int32_t state) {
  const bool session_shown = indicator_.current_icon() == tray_icon_session;
  indicator_.set_icon(tray_icon_for_state(state));
  if (state == TRAY_STATE_FOCUS_SESSION && !session_shown) session_length_ = ui_.focus().secondsLeft();
}

void status_notifier_tray::tick() {
  menu_.set_activated(ui_.settings().is_activated());
  if (!session_length_) return;
  const std::optional<taskbar_progress> progress = taskbar_progress_for(*session_length_, ui_.focus().secondsLeft());
  indicator_.set_label(progress ? percent_text(*progress) : "");
  if (!progress) session_length_.reset();
}

void status_notifier_tray::run_command(int command) {
  write_debug_log("[status_notifier_tray] menu command " + std::to_string(command), log_level::user_interface);
  switch (command) {
    case tray_command_refresh_assistant:
      window_.refresh_assistant();
      return;
    case tray_command_open_troubleshooting:
      ui_.show_help_window();
      return;
    case tray_command_log_out:
      if (ui_.settings().is_activated()) {
        ui_.on_sign_out();
      } else {
        ui_.show_setup_window();
      }
      return;
    case tray_command_quit:
      ui_.quit();
      return;
    default:
      return;
  }
}

void status_notifier_tray::on_click() {
  // The icon has no hover of its own, so the decision rests on the window as it is now.
  clicks_.on_button_down();
  carry_out_tray_click(clicks_.on_button_up(window_.minimised_by_user(), window_.in_use()), ui_, window_.restore);
}

}  // namespace zt
