#include "gtk_ui/gtk_ui_fixture.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "config/config.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"
#include "lifecycle/assistant_page_cache.h"
#include "lifecycle/termination_signals.h"
#include "linux/gtk_display.h"
#include "support/environment_variables.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/linux/x11_session.h"

namespace zt::testing {

namespace {

// Before main, as the program does before its first thread: every thread of the process, GTK's
// and WebKit's included, leaves the termination signals to the watcher.
[[maybe_unused]] const bool signals_held = (hold_termination_signals(), true);

// One desktop for the test process, made before GTK starts any thread.
class desktop_environment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!x11_session::available() || !x11_session::session_bus_available()) return;
    session_ = new x11_session(std::to_string(screen_width) + "x" +
                                             std::to_string(screen_height) + "x24");
    set_environment_variable("DISPLAY", session_->display());
    set_environment_variable("DBUS_SESSION_BUS_ADDRESS", session_->start_session_bus());
    if (!open_gtk_display()) throw std::runtime_error("GTK could not open " + session_->display());
  }

  // GTK and WebKit keep their display connections until the process exits and use them on the
  // way out, so the desktop outlives them (it is never deleted): its programs end with the test
  // process, through the parent-death signal every child of the session has.
  void TearDown() override {}

  static bool running() { return session_ != nullptr; }
  static x11_session& session() { return *session_; }

 private:
  static x11_session* session_;
};

x11_session* desktop_environment::session_ = nullptr;

[[maybe_unused]] const ::testing::Environment* const desktop = ::testing::AddGlobalTestEnvironment(new desktop_environment);

struct script_answer {
  bool done = false;
  std::string value;
};

}  // namespace

void gtk_ui_test::SetUp() {
  if (!desktop_environment::running()) GTEST_SKIP() << "Xvfb, openbox, xdotool or the session bus is missing";
  config::instance().debug_log_level = log_level::errors | log_level::user_interface | log_level::network;
  ensure_builtin_assistant_files();
  ui_services services;
  services.refresh_page_cache = [this] {
    ++page_refreshes_;
    return page_refresh_succeeds_;
  };
  ui_ = std::make_unique<gtk_ui>(config::instance(), FocusManager::instance(), std::move(services));
  ui_->InitInstance();
  ASSERT_TRUE(pump_until([&] { return ui_->page_ready(); })) << "the page never announced itself";
  // The first showing reloads the page: the test begins on the document that follows.
  run_in_page("window.replaced_document = true");
  ui_->show_assistant_window();
  ASSERT_TRUE(pump_until([&] { return ui_->page_ready() && run_in_page("window.replaced_document").empty(); }));
  // Mapped by the window manager, not only asked to be: from then on it answers state changes.
  ASSERT_TRUE(pump_until([&] {
    GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(ui_->assistant_window()));
    return shown && gdk_window_is_visible(shown) && !(gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN);
  }));
}

void gtk_ui_test::TearDown() {
  // What the window did is what explains a failure that only a loaded machine shows.
  if (HasFailure()) {
    for (const std::string& entry : debug_log_entries()) {
      if (entry.find("[gtk_ui]") != std::string::npos) std::cerr << entry << '\n';
    }
  }
  ui_.reset();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool gtk_ui_test::pump_until(const std::function<bool()>& reached) {
  return eventually(
      [&] {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        ui_->event_handler();
        return reached();
      },
      std::chrono::seconds(60));
}

std::string gtk_ui_test::run_in_page(const std::string& script) {
  auto answer = std::make_shared<script_answer>();
  webkit_web_view_evaluate_javascript(
      ui_->assistant_page(), script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        auto* answer = static_cast<std::shared_ptr<script_answer>*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) {
          gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
          (*answer)->value = json ? json : "";
          g_free(json);
          g_object_unref(value);
        } else {
          (*answer)->value = std::string("error: ") + (error ? error->message : "");
          g_clear_error(&error);
        }
        (*answer)->done = true;
        delete answer;
      },
      new std::shared_ptr<script_answer>(answer));
  if (!pump_until([&] { return answer->done; })) return "error: no answer";
  return answer->value;
}

void gtk_ui_test::reload_page() {
  run_in_page("window.replaced_document = true");
  ui_->set_page_ready(false);
  ui_->reload_assistant_window();
  ASSERT_TRUE(pump_until([&] { return ui_->page_ready() && run_in_page("window.replaced_document").empty(); }));
}

screen_rect gtk_ui_test::window_frame() const {
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(ui_->assistant_window())), &frame);
  return {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
}

std::string gtk_ui_test::screenshot(const std::string& name) const {
  std::filesystem::create_directories(ZENTLOW_SCREENSHOTS);
  const std::string path = std::string(ZENTLOW_SCREENSHOTS) + "/" + name + ".png";
  std::remove(path.c_str());
  desktop_environment::session().run({"import", "-window", "root", path});
  return path;
}

screen_rect gtk_ui_test::page_area() const {
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(ui_->assistant_window()));
  int x = 0, y = 0;
  gdk_window_get_origin(shown, &x, &y);
  return {x, y, x + gdk_window_get_width(shown), y + gdk_window_get_height(shown)};
}

int colours_in_picture(const std::string& path, const screen_rect& area) {
  const std::string crop = std::to_string(area.width()) + "x" + std::to_string(area.height()) + "+" +
                           std::to_string(area.left) + "+" + std::to_string(area.top);
  FILE* identify =
      popen(("convert '" + path + "' -crop " + crop + " +repage -format %k info: 2>/dev/null").c_str(), "r");
  if (!identify) return 0;
  int colours = 0;
  if (std::fscanf(identify, "%d", &colours) != 1) colours = 0;
  pclose(identify);
  return colours;
}

}  // namespace zt::testing
