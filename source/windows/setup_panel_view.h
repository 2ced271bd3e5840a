#pragma once
// The setup panel's controls in the Assistant window: their texts, which of them show, where they
// sit at the window's DPI, and their colours in light and dark mode.

#include <windows.h>

#include "ui/setup_panel_texts.h"

namespace zt {

class setup_panel_view {
 public:
  setup_panel_view() = default;
  ~setup_panel_view();
  setup_panel_view(const setup_panel_view&) = delete;
  setup_panel_view& operator=(const setup_panel_view&) = delete;

  // Shows the controls that have a text, hides the others and lays them out.
  void show(HWND window, const setup_panel_texts& texts);
  void hide(HWND window);
  // Places the controls for the window's client size and DPI.
  void layout(HWND window);
  void set_dark_mode(bool dark);

  // The window's background, for WM_CTLCOLORDLG.
  HBRUSH background();
  // WM_CTLCOLORSTATIC: transparent text in the control's colour over the panel or the footer.
  HBRUSH static_colour(HWND control, HDC dc);
  // The footer band with its top line.
  void paint_footer(HWND window, HDC dc);
  // The window is going: fonts, brushes and icons go with it.
  void release();

 private:
  void make_fonts(UINT dpi);
  HFONT font_of(int id) const;
  void set_icon(HWND window, bool error_icon, UINT dpi);

  bool dark_ = false;
  UINT font_dpi_ = 0;
  HFONT title_font_ = nullptr;
  HFONT text_font_ = nullptr;
  HFONT link_font_ = nullptr;
  HBRUSH background_ = nullptr;
  HBRUSH footer_ = nullptr;
  HICON icon_ = nullptr;
};

}  // namespace zt
