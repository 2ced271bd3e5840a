#include "windows/setup_panel_view.h"

#include <commctrl.h>

#include <initializer_list>
#include <string>

#include "ui/assistant_window_geometry.h"
#include "windows/resource_ids.h"
#include "windows/wide_text.h"
#include "windows/window_text.h"
#include "windows/windows_ui_log.h"

namespace zt {

namespace {

// Both colours of one element: dark, light.
struct colour_pair {
  COLORREF dark;
  COLORREF light;
  COLORREF in(bool dark_mode) const { return dark_mode ? dark : light; }
};

constexpr colour_pair panel_colour{RGB(10, 10, 10), RGB(253, 253, 253)};
constexpr colour_pair footer_colour{RGB(28, 28, 28), RGB(240, 240, 240)};
constexpr colour_pair footer_line_colour{RGB(52, 52, 52), RGB(223, 223, 223)};
constexpr colour_pair title_colour{RGB(120, 170, 255), RGB(0, 51, 153)};
constexpr colour_pair body_colour{RGB(230, 230, 230), RGB(26, 26, 26)};
constexpr colour_pair detail_colour{RGB(160, 160, 160), RGB(90, 90, 90)};
constexpr colour_pair link_colour{RGB(100, 160, 255), RGB(0, 103, 192)};

constexpr int footer_height = 58;

int scaled(int value, UINT dpi) { return page_to_device(value, dpi); }

HFONT segoe_font(int points, UINT dpi, bool underlined) {
  return CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, underlined, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
}

template <typename Handle>
void delete_object(Handle& handle) {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

void set_control(HWND window, int id, const std::string& text) {
  HWND control = GetDlgItem(window, id);
  SetWindowTextW(control, to_wide(text).c_str());
  ShowWindow(control, text.empty() ? SW_HIDE : SW_SHOWNA);
}

// The height of `control`'s text wrapped to `width` pixels in `font`; 0 when it has none.
int wrapped_text_height(HWND control, HFONT font, int width) {
  const std::wstring text = window_text(control);
  if (text.empty()) return 0;
  // A memory device context: the control's own is its parent's (CS_PARENTDC).
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT bounds{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return bounds.bottom;
}

constexpr std::initializer_list<int> panel_controls = {
    IDC_PANEL_ICON,          IDC_PANEL_TITLE,        IDC_PANEL_BODY,
    IDC_PANEL_DETAIL,        IDC_PANEL_PROGRESS,     IDC_PANEL_DOWNLOAD_LINK,
    IDC_PANEL_SIGN_IN_LINK, IDC_PANEL_PRIMARY_BUTTON, IDC_PANEL_DISMISS_BUTTON};

}  // namespace

setup_panel_view::~setup_panel_view() { release(); }

void setup_panel_view::show(HWND window, const setup_panel_texts& texts) {
  const UINT dpi = window_dpi(window);
  make_fonts(dpi);
  set_control(window, IDC_PANEL_TITLE, texts.title);
  set_control(window, IDC_PANEL_BODY, texts.body);
  set_control(window, IDC_PANEL_DETAIL, texts.detail);
  set_control(window, IDC_PANEL_DOWNLOAD_LINK, texts.manual_download_link);
  set_control(window, IDC_PANEL_SIGN_IN_LINK, texts.sign_in_link);
  set_control(window, IDC_PANEL_PRIMARY_BUTTON, texts.primary_button);
  set_control(window, IDC_PANEL_DISMISS_BUTTON, texts.dismiss_button);
  set_icon(window, texts.error_icon, dpi);

  HWND progress = GetDlgItem(window, IDC_PANEL_PROGRESS);
  SendMessageW(progress, PBM_SETMARQUEE, texts.marquee, 30);
  ShowWindow(progress, texts.marquee ? SW_SHOWNA : SW_HIDE);

  const int default_button =
      texts.primary_button.empty() ? IDC_PANEL_DISMISS_BUTTON : IDC_PANEL_PRIMARY_BUTTON;
  SendMessageW(window, DM_SETDEFID, default_button, 0);
  SetFocus(GetDlgItem(window, default_button));
  layout(window);
}

void setup_panel_view::hide(HWND window) {
  SendMessageW(GetDlgItem(window, IDC_PANEL_PROGRESS), PBM_SETMARQUEE, FALSE, 0);
  for (const int id : panel_controls) ShowWindow(GetDlgItem(window, id), SW_HIDE);
}

void setup_panel_view::layout(HWND window) {
  const UINT dpi = window_dpi(window);
  make_fonts(dpi);
  for (const int id : panel_controls) {
    SendMessageW(GetDlgItem(window, id), WM_SETFONT, reinterpret_cast<WPARAM>(font_of(id)), FALSE);
  }
  RECT client{};
  GetClientRect(window, &client);
  const auto at = [dpi](int value) { return scaled(value, dpi); };
  const auto place = [window](int id, int x, int y, int width, int height) {
    SetWindowPos(GetDlgItem(window, id), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const int margin = at(21);
  const int text_x = margin + at(32) + at(16);
  const int text_width = client.right - text_x - margin;
  // Each text takes the lines it needs, so that none is cut off whatever font the system has.
  const auto text_height = [&](int id) { return wrapped_text_height(GetDlgItem(window, id), font_of(id), text_width); };
  const int title_bottom = margin + text_height(IDC_PANEL_TITLE);
  const int body_top = title_bottom + at(6);
  const int detail_top = body_top + text_height(IDC_PANEL_BODY) + at(8);
  const int detail_height = text_height(IDC_PANEL_DETAIL);
  const int detail_bottom = detail_top + detail_height;
  place(IDC_PANEL_ICON, margin, margin, at(36), at(36));
  place(IDC_PANEL_TITLE, text_x, margin, text_width, title_bottom - margin);
  place(IDC_PANEL_BODY, text_x, body_top, text_width, detail_top - at(8) - body_top);
  place(IDC_PANEL_DETAIL, text_x, detail_top, text_width, detail_height);
  place(IDC_PANEL_PROGRESS, text_x, detail_top + at(4), text_width, at(14));
  place(IDC_PANEL_DOWNLOAD_LINK, text_x, detail_bottom + at(6), text_width, at(18));

  const int footer_top = client.bottom - at(footer_height);
  const int button_width = at(120);
  const int button_height = at(28);
  const int button_top = footer_top + (at(footer_height) - button_height) / 2;
  const int dismiss_x = client.right - margin - button_width;
  const int primary_x = dismiss_x - at(8) - button_width;
  place(IDC_PANEL_DISMISS_BUTTON, dismiss_x, button_top, button_width, button_height);
  place(IDC_PANEL_PRIMARY_BUTTON, primary_x, button_top, button_width, button_height);
  place(IDC_PANEL_SIGN_IN_LINK, margin, footer_top + (at(footer_height) - at(18)) / 2,
        primary_x - at(8) - margin, at(18));
  InvalidateRect(window, nullptr, TRUE);
}

HFONT setup_panel_view::font_of(int id) const {
  if (id == IDC_PANEL_TITLE) return title_font_;
  if (id == IDC_PANEL_DOWNLOAD_LINK || id == IDC_PANEL_SIGN_IN_LINK) return link_font_;
  return text_font_;
}

void setup_panel_view::set_dark_mode(bool dark) {
  dark_ = dark;
  delete_object(background_);
  delete_object(footer_);
}

HBRUSH setup_panel_view::background() {
  if (!background_) background_ = CreateSolidBrush(panel_colour.in(dark_));
  return background_;
}

HBRUSH setup_panel_view::static_colour(HWND control, HDC dc) {
  const int id = GetDlgCtrlID(control);
  const colour_pair text = id == IDC_PANEL_TITLE                                          ? title_colour
                           : id == IDC_PANEL_DETAIL                                       ? detail_colour
                           : (id == IDC_PANEL_DOWNLOAD_LINK || id == IDC_PANEL_SIGN_IN_LINK)
                               ? link_colour
                               : body_colour;
  SetTextColor(dc, text.in(dark_));
  SetBkMode(dc, TRANSPARENT);
  if (id != IDC_PANEL_SIGN_IN_LINK) return background();
  if (!footer_) footer_ = CreateSolidBrush(footer_colour.in(dark_));
  return footer_;
}

void setup_panel_view::paint_footer(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, background());
  RECT footer = client;
  footer.top = client.bottom - scaled(footer_height, window_dpi(window));
  if (!footer_) footer_ = CreateSolidBrush(footer_colour.in(dark_));
  FillRect(dc, &footer, footer_);
  RECT line = footer;
  line.bottom = line.top + 1;
  HBRUSH line_brush = CreateSolidBrush(footer_line_colour.in(dark_));
  FillRect(dc, &line, line_brush);
  DeleteObject(line_brush);
}

void setup_panel_view::release() {
  delete_object(title_font_);
  delete_object(text_font_);
  delete_object(link_font_);
  delete_object(background_);
  delete_object(footer_);
  if (icon_) DestroyIcon(icon_);
  icon_ = nullptr;
  font_dpi_ = 0;
}

void setup_panel_view::make_fonts(UINT dpi) {
  if (dpi == font_dpi_) return;
  delete_object(title_font_);
  delete_object(text_font_);
  delete_object(link_font_);
  title_font_ = segoe_font(12, dpi, false);
  text_font_ = segoe_font(9, dpi, false);
  link_font_ = segoe_font(9, dpi, true);
  font_dpi_ = dpi;
}

void setup_panel_view::set_icon(HWND window, bool error_icon, UINT dpi) {
  const int size = scaled(32, dpi);
  HICON own = error_icon ? nullptr
                         : static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZENTLOW),
                                                         IMAGE_ICON, size, size, 0));
  // A program without its icon resource shows the system's application icon instead.
  HICON shown = own ? own
                    : static_cast<HICON>(LoadImageW(nullptr, error_icon ? IDI_ERROR : IDI_APPLICATION, IMAGE_ICON,
                                                    size, size, LR_SHARED));
  HWND control = GetDlgItem(window, IDC_PANEL_ICON);
  SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
  ShowWindow(control, SW_SHOWNA);
  if (icon_) DestroyIcon(icon_);
  icon_ = own;  // shared system icons are not ours to destroy
}

}  // namespace zt
