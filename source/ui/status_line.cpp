/*
 * Runs once per tick: it refills an empty status text, overlays the pause texts, then compares the
 * result with the text last seen. shows_pause_ remembers that the paused text was put up, so the
 * was-paused text replaces it exactly once after the pause ends.
 */
#include "ui/status_line.h"

#include "config/config.h"
#include "core/debug_log.h"
#include "ui/string_table.h"

namespace zt {

namespace {

void set_status_text(config& settings, const std::string& text) {
  settings.status.update([&text](status_message& status) { status.text = text; });
}

}  // namespace

std::optional<std::string> status_line::update(config& settings, bool activated, bool paused) {
  write_debug_log("[ui:update_status_text]", log_level::user_interface);
  write_debug_log("[ui:update_status_text]Status = " + last_text_, log_level::user_interface);
  if (settings.status.get().text.empty()) {
    if (activated) {
      // The activated case goes through set_status with a second argument of 0, unlike the plain
      // text setter used elsewhere.
      settings.set_status(status_text("status_message_activation_success"), 0);
    } else {
      set_status_text(settings, status_text("status_message_activation_incomplete"));
    }
  }
  // Paused while not activated changes nothing; with logging disabled the admin text goes up
  // without setting shows_pause_.
  if (paused && activated) {
    if (settings.logging_enabled) {
      shows_pause_ = true;
      set_status_text(settings, status_text("status_message_is_paused"));
    } else {
      set_status_text(settings, status_text("status_message_disabled_by_admin"));
    }
  } else if (shows_pause_) {
    set_status_text(settings, status_text("status_message_was_paused"));
    shows_pause_ = false;
  }
  const std::string text = settings.status.get().text;
  // last_text_ follows even an empty text, so going empty and back sends the old text again.
  if (text == last_text_) return std::nullopt;
  last_text_ = text;
  write_debug_log("[ui:update_status_text]Change status to = " + text, log_level::user_interface);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace zt
