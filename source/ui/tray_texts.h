#pragma once
// The texts the tray icon shows: its tooltip, alert balloons and its context menu. The shell's
// text fields are UTF-16 and of fixed size, so texts are cut to what they hold.

#include <string>
#include <vector>

namespace zt {

// Lengths in UTF-16 code units, without the terminator.
constexpr std::size_t tray_tooltip_limit = 127;
constexpr std::size_t balloon_text_limit = 255;
constexpr std::size_t balloon_title_limit = 63;

// Each gives `text` in UTF-16, cut to its limit. A character written as a surrogate pair is
// kept whole or left out, never cut in half.
std::u16string tray_tooltip_text(const std::string& text);
std::u16string balloon_text(const std::string& text);
std::u16string balloon_title(const std::string& title);

// Commands of the tray's context menu.
constexpr int tray_command_refresh_assistant = 40023;
constexpr int tray_command_open_troubleshooting = 40025;
constexpr int tray_command_log_out = 40026;  // "Log In" while the client is not activated
constexpr int tray_command_quit = 40002;

struct tray_menu_item {
  int command;
  std::string text;
};

// The item of tray_command_log_out.
std::string account_menu_item_text(bool activated);

// The context menu's items, in order, as they read when it opens.
std::vector<tray_menu_item> tray_menu_items(bool activated);

}  // namespace zt
