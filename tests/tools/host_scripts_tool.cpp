// Prints, as a script that defines window.hostScripts, the scripts the host runs in the
// Assistant page, built by the client's own code, so the page is tested with exactly what
// the host sends. Texts that would break a naively built script are among them.

#include <iostream>

#include <nlohmann/json.hpp>

#include "ui/host_scripts.h"
#include "ui/timer_display.h"

int main() {
  using nlohmann::json;
  const std::string awkward_status = "Sent \"data\" at 10:00 \\ ');alert(\"injected\");//";
  zt::timer_display timer{false, "focus_session", "00:24:59", 1499, 1, 1.0 / 1500};
  const json scripts = {
      {"host_key_signed_in", zt::host_key_script("D1")},
      {"host_key_signed_out", zt::host_key_script("")},
      {"resize_acknowledge", zt::resize_acknowledge_script()},
      {"client_version", zt::client_version_script()},
      {"show_assistant", zt::show_assistant_script()},
      {"handle_invisible", zt::page_scripts::handle_invisible},
      {"awkward_status_text", awkward_status},
      {"awkward_status", zt::data_status_script(awkward_status)},
      {"offline_time", zt::offline_time_window_script("2026-12-12 09:00:00")},
      {"feed_updated", zt::page_scripts::feed_updated},
      {"open_focus_session_window", zt::page_scripts::open_focus_session_window},
      {"focus_session_state",
       zt::set_global_state_script(R"({"expiration":1781251500,"start_time_epoch":1781250000,)"
                                   R"("state":{"block_apps_sites":true,"is_timer":false},"state_type":2,)"
                                   R"("updated_at_epoch":1781250000})")},
      {"timer_tick", zt::timer_tick_script(zt::timer_tick_json(timer))},
      {"focus_ended", zt::page_scripts::focus_ended},
      {"pause_ended", zt::page_scripts::pause_ended},
      {"proxy_saved", zt::page_callback_script("onProxySettingsSaved", true)},
  };
  std::cout << "window.hostScripts = " << scripts.dump(2) << ";\n";
  return 0;
}
