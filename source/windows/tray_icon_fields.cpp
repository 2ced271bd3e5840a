/*
 * Fills the tooltip and balloon text fields of the shell's notification record with UTF-16 texts,
 * cut to fit each fixed array.
 */
#include "windows/tray_icon_fields.h"

#include <algorithm>

#include "ui/tray_texts.h"

namespace zt {

namespace {

template <std::size_t size>
void copy_field(wchar_t (&field)[size], const std::u16string& text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "the shell's text is UTF-16");
  // One slot is kept for the terminator: with a 64-element field and a 100-unit text, 63 units are
  // copied and field[63] ends it.
  const std::size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = L'\0';
}

}  // namespace

void set_tooltip_field(NOTIFYICONDATAW& record, const std::string& tooltip) {
  copy_field(record.szTip, tray_tooltip_text(tooltip));
}

void set_balloon_fields(NOTIFYICONDATAW& record, const std::string& text, const std::string& title) {
  copy_field(record.szInfo, balloon_text(text));
  copy_field(record.szInfoTitle, balloon_title(title));
}

}  // namespace zt
