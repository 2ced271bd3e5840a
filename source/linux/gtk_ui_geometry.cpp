// The Assistant window's size and place, in GTK's logical pixels: a page pixel is one of them
// at any scale factor, and the page reports its size in device pixels (times the scale).
#include <algorithm>

#include "core/debug_log.h"
#include "linux/gtk_ui.h"
#include "ui/assistant_window_geometry.h"

namespace zt {

namespace {

void log_geometry(const std::string& line) { write_debug_log("[gtk_ui:geometry] " + line, log_level::user_interface); }

}  // namespace

screen_rect gtk_ui::work_area() const {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* monitor = shown ? gdk_display_get_monitor_at_window(display, shown) : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

void gtk_ui::frame_extras(int& width, int& height) const {
  width = height = 0;
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!shown || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(shown, &frame);
  width = std::max(0, frame.width - gdk_window_get_width(shown));
  height = std::max(0, frame.height - gdk_window_get_height(shown));
}

screen_rect gtk_ui::window_frame() const {
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window_));
  if (shown && gtk_widget_get_mapped(GTK_WIDGET(window_))) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    return {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
  }
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window_, &x, &y);
  gtk_window_get_size(window_, &width, &height);
  return {x, y, x + width, y + height};
}

screen_rect gtk_ui::fitted_frame(int page_width, int page_height) const {
  int extra_width = 0, extra_height = 0;
  frame_extras(extra_width, extra_height);
  return fit_in_work_area(window_frame(), page_width + extra_width, page_height + extra_height, work_area(),
                          work_area_margin);
}

void gtk_ui::apply_assistant_window_size(int page_width, int page_height) {
  if (!window_) return;
  int extra_width = 0, extra_height = 0;
  frame_extras(extra_width, extra_height);
  const screen_rect current = window_frame();
  const screen_rect fitted = fitted_frame(page_width, page_height);
  cancel_pending_size();
  const bool grows = fitted.width() > current.width() || fitted.height() > current.height();
  if (!grows || !page_loaded_once_ || !is_assistant_window_visible() || panel_state_ != setup_panel_state::page_shown) {
    commit_window_frame(fitted);
    return;
  }
  const int client_width = std::max(1, fitted.width() - extra_width);
  const int client_height = std::max(1, fitted.height() - extra_height);
  gtk_widget_set_size_request(page_->widget(), client_width, client_height);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  pending_size_.wait_for(fitted, client_width * scale, client_height * scale);
  fallback_source_ = g_timeout_add(pending_window_size::fallback_ms, on_resize_fallback, this);
}

gboolean gtk_ui::on_resize_fallback(gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  log_geometry("resize ack timed out, committing pending size");
  ui->fallback_source_ = 0;
  ui->commit_pending_size();
  return G_SOURCE_REMOVE;
}

void gtk_ui::commit_window_frame(const screen_rect& frame) {
  int extra_width = 0, extra_height = 0;
  frame_extras(extra_width, extra_height);
  log_geometry("x = " + std::to_string(frame.left) + " y = " + std::to_string(frame.top) +
               " width = " + std::to_string(frame.width()) + " height = " + std::to_string(frame.height()));
  gtk_window_move(window_, frame.left, frame.top);
  gtk_window_resize(window_, std::max(1, frame.width() - extra_width), std::max(1, frame.height() - extra_height));
}

void gtk_ui::commit_pending_size() {
  if (fallback_source_) g_source_remove(fallback_source_);
  fallback_source_ = 0;
  if (const std::optional<screen_rect> frame = pending_size_.take()) commit_window_frame(*frame);
}

void gtk_ui::cancel_pending_size() {
  if (fallback_source_) g_source_remove(fallback_source_);
  fallback_source_ = 0;
  pending_size_.cancel();
}

void gtk_ui::place_assistant_window(int page_width, int page_height) {
  int extra_width = 0, extra_height = 0;
  frame_extras(extra_width, extra_height);
  commit_window_frame(
      top_right_of_work_area(page_width + extra_width, page_height + extra_height, work_area(), work_area_margin));
}

gboolean gtk_ui::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  // Only a mapped window knows its frame: the first placement left it out.
  auto* ui = static_cast<gtk_ui*>(self);
  ui->apply_assistant_window_size(ui->page_width_or_default(), ui->page_height_or_default());
  return FALSE;
}

void gtk_ui::on_size_allocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  // A page that waits for its window keeps its size until the window has grown.
  if (ui->pending_size_.waiting()) return;
  int width = 0, height = 0;
  gtk_widget_get_size_request(ui->page_->widget(), &width, &height);
  if (width != allocation->width || height != allocation->height) {
    gtk_widget_set_size_request(ui->page_->widget(), allocation->width, allocation->height);
    // The layout has placed its children already in this pass; a new request alone would wait
    // for another pass that never comes, leaving the page at its old size.
    GtkAllocation page_area = {0, 0, allocation->width, allocation->height};
    gtk_widget_size_allocate(ui->page_->widget(), &page_area);
  }
}

}  // namespace zt
