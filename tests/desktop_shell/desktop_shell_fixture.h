#pragma once
// The Linux desktop shell's pieces on a desktop of the test process's own: Xvfb with openbox and
// a session bus, started once per process, with GTK running on it in this process. Each test
// pumps GTK's main loop itself while it waits. The UI core beneath is the headless one, which
// records what the pieces ask of it.

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linux/help_window.h"
#include "ui/console_ui.h"
#include "unit/focus/focus_fixture.h"
#include "unit/linux/child_process.h"

namespace zt::testing {

// The headless UI with the help window wired in as the Linux UI wires it, counting what it
// cannot show.
class shell_ui : public console_ui {
 public:
  shell_ui(config& settings, FocusManager& focus, ui_services services);

  void show_help_window() override;
  bool is_help_window_visible() override { return help.visible(); }
  void set_help_status_text(const std::string& text) override { help.set_text(text); }
  void set_help_field(scan_field field, const std::string& text) override { help.set_field(field, text); }
  bool help_check_box(const debug_log_check_box& box) override { return help.checked(box); }
  void set_help_check_box(const debug_log_check_box& box, bool checked) override { help.set_checked(box, checked); }
  void quit() override;

  help_window help{*this};
  int quits = 0;
};

class desktop_shell_test : public focus_test {
 protected:
  // Skips the test where Xvfb, openbox or the session bus is missing. Each test starts with an
  // empty debug log that keeps error and user-interface lines.
  void SetUp() override;

  // Runs what is pending on GTK's main loop.
  static void pump();
  // True once `reached` holds, with the main loop running meanwhile.
  static bool eventually_pumped(const std::function<bool()>& reached);
  // The next line of `program`, with the main loop running meanwhile.
  static std::string pumped_line(child_process& program);
  // Starts tools/desktop_services.cpp with `options` and waits until it owns its names.
  static std::unique_ptr<child_process> start_desktop_services(const std::vector<std::string>& options);
  // A property of an object on the session bus, read with the main loop running.
  static GVariant* bus_property(const std::string& name, const std::string& path, const std::string& interface,
                                const std::string& property);
  // Calls `method` on the session bus and waits for the answer; true when it succeeded.
  static bool bus_call(const std::string& name, const std::string& path, const std::string& interface,
                       const std::string& method, GVariant* parameters);
  // A picture of the whole screen, kept in the build tree for people to look at; its path.
  static std::string screenshot(const std::string& name);
  // Waits until `widget`'s window on the screen, pictured as `name`, shows more than the few
  // colours of a window not drawn yet.
  static bool window_drawn(GtkWidget* widget, const std::string& name);

  ui_services services();
  std::unique_ptr<shell_ui> ui_;
  int page_refreshes_ = 0;
  std::function<bool()> send_debug_log_;
};

}  // namespace zt::testing
