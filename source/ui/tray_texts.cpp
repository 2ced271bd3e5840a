/*
 * Converts UTF-8 texts to UTF-16 cut to the shell's field limits, and builds the tray's context
 * menu, whose account item follows the activation state.
 */
#include "ui/tray_texts.h"

#include "capture/utf16_text.h"

namespace zt {
namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::u16string utf16_cut(const std::string& text, std::size_t limit) {
  std::u16string converted = utf16_from_utf8(text);
  if (converted.size() <= limit) return converted;
  // Cutting between the halves of a pair would leave an unpaired surrogate at the end.
  std::size_t end = limit;
  // Only the last kept unit needs checking: a high surrogate there means its low half lies past
  // the limit, so both are dropped. For example, with limit 127 and a pair at units 126 and 127,
  // 126 units remain. A limit of 0 gives an empty string.
  if (end > 0 && is_high_surrogate(converted[end - 1])) --end;
  converted.resize(end);
  return converted;
}

}  // namespace

std::u16string tray_tooltip_text(const std::string& text) { return utf16_cut(text, tray_tooltip_limit); }

std::u16string balloon_text(const std::string& text) { return utf16_cut(text, balloon_text_limit); }

std::u16string balloon_title(const std::string& title) { return utf16_cut(title, balloon_title_limit); }

std::string account_menu_item_text(bool activated) { return activated ? "Log Out" : "Log In"; }

std::vector<tray_menu_item> tray_menu_items(bool activated) {
  return {
      {tray_command_refresh_assistant, "Refresh Assistant"},
      {tray_command_open_troubleshooting, "Open Troubleshooting"},
      {tray_command_log_out, account_menu_item_text(activated)},
      {tray_command_quit, "Quit Zentlow"},
  };
}

}  // namespace zt
