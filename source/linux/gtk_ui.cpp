#include "linux/gtk_ui.h"

#include <algorithm>
#include <utility>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "lifecycle/uri_handoff.h"
#include "ui/host_scripts.h"

namespace zt {

namespace {

void log_ui(const std::string& line) { write_debug_log("[gtk_ui]" + line, log_level::user_interface); }

}  // namespace

gtk_ui::gtk_ui(config& settings, FocusManager& focus, ui_services services)
    : console_ui(settings, focus, std::move(services)), loop_(g_main_loop_new(nullptr, FALSE)) {}

gtk_ui::~gtk_ui() {
  first_show_refresh_.wait();
  // Timeouts and requests from other threads that never ran.
  while (g_source_remove_by_user_data(this)) {
  }
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
  page_.reset();
  g_main_loop_unref(loop_);
}

void gtk_ui::InitInstance() {
  create_window();
  log_ui("[common_ui]init");
}

void gtk_ui::create_window() {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, "Zentlow Assistant");
  gtk_window_set_icon_name(window_, "zentlow");
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
  // The page sits in a layout, which does not grow with it: the page grows first, inside the
  // window, and the window follows once the page has painted the new size.
  layout_ = gtk_layout_new(nullptr, nullptr);
  g_signal_connect(layout_, "size-allocate", G_CALLBACK(on_size_allocate), this);
  // The setup panel takes the page's place; the window fits whichever is shown.
  stack_ = gtk_stack_new();
  gtk_stack_set_homogeneous(GTK_STACK(stack_), FALSE);
  gtk_stack_add_named(GTK_STACK(stack_), layout_, "page");
  gtk_stack_add_named(GTK_STACK(stack_), panel_.widget(), "setup");
  gtk_container_add(GTK_CONTAINER(window_), stack_);
  page_ = std::make_unique<assistant_web_view>(
      assistant_web_view::events{[this] { on_page_loaded(); }, [this] {
                                   if (!showing_error_page_) show_load_error_page();
                                 },
                                 [this](const std::string& json) { on_web_message(json); },
                                 [this](const std::string& why) { on_web_process_gone(why); }},
      assistant_cache_directory());
  gtk_layout_put(GTK_LAYOUT(layout_), page_->widget(), 0, 0);
  gtk_widget_show_all(stack_);
  gtk_stack_set_visible_child_name(GTK_STACK(stack_), "page");
  set_assistant_dark_mode(false);
  place_assistant_window(page_width_or_default(), page_height_or_default());
  inject_host_key_script();
  navigate_to_cached_page();
}

int gtk_ui::run_message_loop() {
  tick_source_ = g_timeout_add(tick_interval_ms, on_tick, this);
  // The first poll runs at once.
  poll_source_ = g_idle_add(on_uri_poll, this);
  g_main_loop_run(loop_);
  g_source_remove(tick_source_);
  g_source_remove(poll_source_);
  cancel_pending_size();
  return exit_code_;
}

gboolean gtk_ui::on_tick(gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  if (const int result = ui->event_handler(); result != 0) ui->end_loop(result);
  ui->tray_.tick();
  return G_SOURCE_CONTINUE;
}

gboolean gtk_ui::on_uri_poll(gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  // Launches that queue up behind a URI are taken one after another, not one a second.
  ui->poll_source_ = g_timeout_add(poll_uri_buffer() ? uri_drain_interval_ms : uri_poll_interval_ms, on_uri_poll, ui);
  return G_SOURCE_REMOVE;
}

void gtk_ui::quit() {
  // Safe from any thread; the loop ends on the main thread, at once or as soon as it runs.
  g_idle_add(on_quit_request, this);
}

gboolean gtk_ui::on_quit_request(gpointer self) {
  static_cast<gtk_ui*>(self)->end_loop(0);
  return G_SOURCE_REMOVE;
}

void gtk_ui::end_loop(int exit_code) {
  exit_code_ = exit_code;
  if (window_) gtk_widget_hide(GTK_WIDGET(window_));
  g_main_loop_quit(loop_);
}

gboolean gtk_ui::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  log_ui("[assistant]close: hidden");
  ui->queue_java_script(page_scripts::handle_invisible);
  gtk_widget_hide(GTK_WIDGET(ui->window_));
  return TRUE;
}

gboolean gtk_ui::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* ui = static_cast<gtk_ui*>(self);
  if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
  if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
    log_ui("[assistant]minimised");
    ui->minimised_by_user_ = true;
    ui->queue_java_script(page_scripts::handle_invisible);
  } else {
    log_ui("[assistant]restored");
    ui->ping_webview();
    ui->queue_java_script(page_scripts::handle_visible);
    ui->minimised_by_user_ = false;
  }
  return FALSE;
}

void gtk_ui::show_assistant_window() {
  log_ui("show_assistant_window");
  show_ready_page();
}

void gtk_ui::hide_assistant_window() {
  if (window_) gtk_widget_hide(GTK_WIDGET(window_));
}

bool gtk_ui::is_assistant_window_visible() { return window_ && gtk_widget_get_visible(GTK_WIDGET(window_)); }

void gtk_ui::set_assistant_always_on_top(bool on) {
  if (window_) gtk_window_set_keep_above(window_, on);
}

void gtk_ui::set_assistant_height(int height) {
  page_height_ = std::max(height, 1);
  apply_assistant_window_size(page_width_or_default(), page_height_);
}

void gtk_ui::set_assistant_width(int width) {
  page_width_ = std::max(width, 1);
  apply_assistant_window_size(page_width_, page_height_or_default());
}

void gtk_ui::set_assistant_dark_mode(bool on) {
  log_ui(std::string("[set_assistant_dark_mode]") + (on ? "dark" : "light"));
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", on ? TRUE : FALSE, nullptr);
  if (page_) page_->set_dark_background(on);
}

void gtk_ui::show_message(const std::string& text, const std::string& caption) {
  log_ui("show_message: " + text);
  run_message_box(GTK_MESSAGE_INFO, GTK_BUTTONS_OK, text, caption);
}

bool gtk_ui::ask_ok_cancel(const std::string& text, const std::string& caption) {
  return run_message_box(GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, text, caption) == GTK_RESPONSE_OK;
}

int gtk_ui::run_message_box(GtkMessageType type, GtkButtonsType buttons, const std::string& text,
                            const std::string& caption) {
  // The box belongs to the window the user works in, so it opens above it.
  GtkWindow* owner = is_assistant_window_visible() ? window_ : nullptr;
  GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  message_box_ = GTK_DIALOG(box);
  const int response = gtk_dialog_run(message_box_);
  message_box_ = nullptr;
  gtk_widget_destroy(box);
  return response;
}

bool gtk_ui::signed_in() { return settings().is_authenticated(); }

}  // namespace zt
