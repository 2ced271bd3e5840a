/*
 * Builds, once per process, the in-memory dialog template of the Assistant window and creates the
 * modeless dialog from it. A small writer class appends 16-bit words in the order
 * DialogBoxIndirect reads them: the header first, then one item per control. The template lives in
 * a function-local static, so every window made from it shares the same words.
 */
#include "windows/assistant_dialog.h"

#include <commctrl.h>

#include <cstdint>
#include <vector>

namespace zt {

namespace {

// A dialog template built in memory, in the layout DialogBoxIndirect reads: the dialog's header,
// its caption and font, then each control aligned to four bytes.
class dialog_template {
 public:
  // `controls` must equal the number of add_control calls, or the dialog manager reads past the
  // items. The position words are zero, and DS_SETFONT tells it that the point size and face name
  // follow the caption.
  dialog_template(DWORD style, const wchar_t* caption, short width, short height, int controls) {
    add_dword(style | DS_SETFONT);
    add_dword(0);
    add_word(static_cast<WORD>(controls));
    add_words({0, 0, static_cast<WORD>(width), static_cast<WORD>(height)});
    add_word(0);  // no menu
    add_word(0);  // the dialog class
    add_text(caption);
    add_word(9);
    add_text(L"Segoe UI");
  }

  // Each item must start on a four-byte boundary, so a padding word goes in when the count is odd.
  // Every control starts at 0,0 with a size of 10 by 10 dialog units, and without WS_VISIBLE it is
  // created hidden.
  void add_control(int id, const wchar_t* window_class, DWORD style) {
    while (words_.size() % 2) add_word(0);
    add_dword(style | WS_CHILD);
    add_dword(0);
    add_words({0, 0, 10, 10, static_cast<WORD>(id)});
    add_text(window_class);
    add_text(L"");
    add_word(0);  // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void add_word(WORD word) { words_.push_back(word); }
  void add_words(std::initializer_list<WORD> words) {
    for (const WORD word : words) add_word(word);
  }
  void add_dword(DWORD value) { add_words({LOWORD(value), HIWORD(value)}); }
  void add_text(const wchar_t* text) {
    // Writes each character including the terminating zero, so an empty text is a single zero
    // word. The class is given by name, never as an atom ordinal.
    do add_word(static_cast<WORD>(*text)); while (*text++);
  }

  std::vector<WORD> words_;
};

// Built on first use and never changed afterwards, so the pointer from get() stays valid for the
// whole process.
const dialog_template& assistant_template() {
  static const dialog_template built = [] {
    // The style has no WS_VISIBLE, so the dialog starts hidden. The 9 matches the nine add_control
    // calls below.
    dialog_template dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN,
                           L"Zentlow Assistant", 300, 200, 9);
    dialog.add_control(assistant_control::icon, L"STATIC", SS_ICON);
    dialog.add_control(assistant_control::title, L"STATIC", SS_LEFT);
    dialog.add_control(assistant_control::body, L"STATIC", SS_LEFT);
    dialog.add_control(assistant_control::detail, L"STATIC", SS_LEFT);
    dialog.add_control(assistant_control::progress, PROGRESS_CLASSW, PBS_MARQUEE);
    dialog.add_control(assistant_control::manual_download_link, L"STATIC", SS_LEFT | SS_NOTIFY);
    dialog.add_control(assistant_control::sign_in_link, L"STATIC", SS_LEFT | SS_NOTIFY);
    dialog.add_control(assistant_control::primary_button, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    dialog.add_control(assistant_control::dismiss_button, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    return dialog;
  }();
  return built;
}

}  // namespace

HWND create_assistant_dialog(HINSTANCE instance, DLGPROC procedure, LPARAM parameter) {
  return CreateDialogIndirectParamW(instance, assistant_template().get(), nullptr, procedure, parameter);
}

}  // namespace zt
