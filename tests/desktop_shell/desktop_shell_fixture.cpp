/*
 * Supports the desktop shell tests with a shared X11 session and session bus that GTK opens once
 * per process. It provides a GLib main-loop pump that tests use to wait for asynchronous results,
 * and D-Bus calls and property reads that wait up to 30 seconds for their replies. It also starts
 * a desktop-services child program that must first print ready, and checks screenshots for drawn
 * content. SetUp skips the test without X11 or a session bus, then builds a fresh shell_ui over
 * fake services.
 */
#include "desktop_shell/desktop_shell_fixture.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <stdexcept>

#include "core/debug_log.h"
#include "linux/gtk_display.h"
#include "support/environment_variables.h"
#include "support/eventually.h"
#include "unit/linux/x11_session.h"

namespace zt::testing {

namespace {

// Whether the picture at `path` shows something drawn inside `area`: more than a few colours,
// none of them covering nearly all of it (a window not drawn yet is one colour, its frame
// aside).
bool drawn_in(const std::string& path, const GdkRectangle& area) {
  // A picture that cannot be loaded counts as not drawn.
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  if (!picture) return false;
  std::map<std::uint32_t, long> colours;
  long pixels_seen = 0;
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const guchar* pixels = gdk_pixbuf_get_pixels(picture);
  // The area is clipped to the picture here and to its top-left edge by the max calls below, so a
  // window partly off screen reads only its visible pixels.
  const int bottom = std::min(area.y + area.height, gdk_pixbuf_get_height(picture));
  const int right = std::min(area.x + area.width, gdk_pixbuf_get_width(picture));
  for (int y = std::max(area.y, 0); y < bottom; ++y) {
    const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * gdk_pixbuf_get_rowstride(picture);
    for (int x = std::max(area.x, 0); x < right; ++x) {
      const guchar* pixel = row + x * channels;
      // The key packs red, green and blue into 24 bits; a fourth channel, if present, is ignored.
      ++colours[std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2]];
      ++pixels_seen;
    }
  }
  g_object_unref(picture);
  long most_common = 0;
  for (const auto& [colour, count] : colours) most_common = std::max(most_common, count);
  // For a 100 by 100 area (10000 pixels) with more than 8 colours, it is drawn only when the most
  // common colour covers fewer than 9500 pixels; 9600 of one colour fails.
  return colours.size() > 8 && most_common * 100 < pixels_seen * 95;
}

// Room for the help window and a menu.
constexpr const char* screen_size = "1024x768x24";

// Started by the first test of the process; GTK stays on it until the process ends.
x11_session* desktop() {
  // A static local is built once; if the lambda throws, it is not marked built and the next call
  // tries again. The session is never deleted.
  static x11_session* session = [] {
    auto* started = new x11_session(screen_size);
    // The bus address and display are set before open_gtk_display, so GTK and later bus lookups in
    // this process use the new session.
    set_environment_variable("DBUS_SESSION_BUS_ADDRESS", started->start_session_bus());
    set_environment_variable("DISPLAY", started->display());
    set_environment_variable("GTK_THEME", "Adwaita");
    // No accessibility bus: nothing here reads it.
    set_environment_variable("NO_AT_BRIDGE", "1");
    if (!open_gtk_display()) throw std::runtime_error("GTK cannot open " + started->display());
    return started;
  }();
  return session;
}

struct call_answer {
  bool done = false;
  GVariant* reply = nullptr;
};

// The callback fills answer while eventually iterates the default main context without blocking,
// for up to 30 seconds. The result is null on a failed call or a timeout; otherwise the caller
// owns the reply.
GVariant* call_and_wait(const std::string& name, const std::string& path, const std::string& interface,
                        const std::string& method, GVariant* parameters) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  call_answer answer;
  g_dbus_connection_call(
      bus, name.c_str(), path.c_str(), interface.c_str(), method.c_str(), parameters, nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* waiting = static_cast<call_answer*>(data);
        waiting->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        waiting->done = true;
      },
      &answer);
  eventually([&] {
    g_main_context_iteration(nullptr, FALSE);
    return answer.done;
  }, std::chrono::seconds(30));
  g_object_unref(bus);
  return answer.reply;
}

}  // namespace

shell_ui::shell_ui(config& settings, FocusManager& focus, ui_services services)
    : console_ui(settings, focus, std::move(services)) {}

void shell_ui::show_help_window() {
  console_ui::show_help_window();
  help.show();
}

void shell_ui::quit() {
  ++quits;
  console_ui::quit();
}

void desktop_shell_test::SetUp() {
  if (!x11_session::available() || !x11_session::session_bus_available()) GTEST_SKIP() << "no X11 session here";
  desktop();
  reset_debug_log();
  // Errors and user-interface lines are logged so that the tests can find them with debug_log_has.
  settings_.debug_log_level = log_level::errors | log_level::user_interface;
  ui_ = std::make_unique<shell_ui>(settings_, focus_, services());
}

ui_services desktop_shell_test::services() {
  ui_services services;
  // The fake refresh counts each call in page_refreshes_ and always reports success.
  services.refresh_page_cache = [this] {
    ++page_refreshes_;
    return true;
  };
  // An unset send_debug_log_ reports failure rather than being called.
  services.send_debug_log = [this] { return send_debug_log_ && send_debug_log_(); };
  services.idle_seconds = [] { return std::int64_t{42}; };
  services.connection_test = [] { return std::string("OK (200) — 5ms"); };
  return services;
}

void desktop_shell_test::pump() {
  // Runs every event that is ready without blocking and returns when none is left.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool desktop_shell_test::eventually_pumped(const std::function<bool()>& reached) {
  return eventually([&] {
    pump();
    return reached();
  }, std::chrono::seconds(30));
}

std::string desktop_shell_test::pumped_line(child_process& program) {
  // A read gives up after five seconds; a loaded machine may need a few of them.
  std::string line;
  for (int read = 0; read < 6 && line.empty(); ++read) {
    // read_line blocks, so it runs on another thread while this thread keeps the GLib loop going;
    // an empty line means that read gave up, and another is tried, up to six in all.
    std::future<std::string> next = std::async(std::launch::async, [&program] { return program.read_line(); });
    eventually_pumped([&] { return next.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    line = next.get();
  }
  return line;
}

std::unique_ptr<child_process> desktop_shell_test::start_desktop_services(const std::vector<std::string>& options) {
  std::vector<std::string> arguments{ZENTLOW_DESKTOP_SERVICES};
  arguments.insert(arguments.end(), options.begin(), options.end());
  auto program = std::make_unique<child_process>(arguments);
  // The child's first line must be ready; anything else, an empty line included, fails the setup.
  if (program->read_line() != "ready") throw std::runtime_error("the desktop services did not start");
  return program;
}

GVariant* desktop_shell_test::bus_property(const std::string& name, const std::string& path,
                                           const std::string& interface, const std::string& property) {
  GVariant* reply = call_and_wait(name, path, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", interface.c_str(), property.c_str()));
  if (!reply) return nullptr;
  GVariant* value = nullptr;
  // Properties.Get answers a tuple holding one variant; the inner value is taken out and the
  // caller owns it. The result is null when the call failed.
  g_variant_get(reply, "(v)", &value);
  g_variant_unref(reply);
  return value;
}

bool desktop_shell_test::bus_call(const std::string& name, const std::string& path, const std::string& interface,
                                  const std::string& method, GVariant* parameters) {
  GVariant* reply = call_and_wait(name, path, interface, method, parameters);
  if (reply) g_variant_unref(reply);
  // Any reply counts as success; its contents are not read.
  return reply != nullptr;
}

std::string desktop_shell_test::screenshot(const std::string& name) {
  g_mkdir_with_parents(ZENTLOW_SCREENSHOT_FOLDER, 0755);
  const std::string path = std::string(ZENTLOW_SCREENSHOT_FOLDER) + "/" + name + ".png";
  // Grabs the whole root window with ImageMagick's import; a failed run throws rather than
  // returning a path.
  if (!desktop()->run({"import", "-window", "root", path})) throw std::runtime_error("no screenshot");
  return path;
}

// Retries until the widget is mapped and a screenshot of its on-screen rectangle shows drawn
// content; each attempt overwrites the screenshot of the same name.
bool desktop_shell_test::window_drawn(GtkWidget* widget, const std::string& name) {
  return eventually_pumped([&] {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !gtk_widget_get_mapped(widget)) return false;
    GdkRectangle area{};
    gdk_window_get_origin(window, &area.x, &area.y);
    area.width = gdk_window_get_width(window);
    area.height = gdk_window_get_height(window);
    return drawn_in(screenshot(name), area);
  });
}

}  // namespace zt::testing
