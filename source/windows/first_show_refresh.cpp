#include "windows/first_show_refresh.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug_log.h"

namespace zt {

first_show_refresh::~first_show_refresh() {
  if (thread_.joinable()) thread_.join();
}

void first_show_refresh::start(std::function<bool()> refresh, HWND window) {
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([refresh = std::move(refresh), window] {
    bool refreshed = false;
    try {
      refreshed = refresh();
    } catch (const std::exception& error) {
      write_debug_log(std::string("[windows_ui]ASSISTANT: first-show refresh threw: ") + error.what(),
                      log_level::errors);
    }
    write_debug_log(std::string("[windows_ui]ASSISTANT: first-show refresh ") + (refreshed ? "succeeded" : "failed"),
                    log_level::network | log_level::user_interface);
    if (!refreshed) PostMessageW(window, show_load_error_page_message, 0, 0);
  });
}

}  // namespace zt
