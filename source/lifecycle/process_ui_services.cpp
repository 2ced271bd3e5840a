// The user interface of this process, and what it reaches: the daemon's workers, the page
// cache, the updater, the network and the desktop.

#include <exception>
#include <memory>

#include "ZIRudo/network_api_focus.h"
#include "capture/desktop.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "engine/daemon.h"
#include "engine/pusher.h"
#include "focus/focus_manager.h"
#include "lifecycle/assistant_page_cache.h"
#include "lifecycle/process_puller.h"
#include "lifecycle/process_update.h"
#include "lifecycle/program_entry.h"
#include "lifecycle/update_check.h"
#include "ui/connection_test.h"
#include "ui/ui.h"

namespace zt {

namespace {

WebviewCacheManager process_page_cache() { return WebviewCacheManager(config::instance(), ui_instance()); }

}  // namespace

ui_services process_ui_services() {
  ui_services services;
  services.pull_and_queue_user_global_state = [] { make_process_puller()->pull_and_queue_user_global_state(); };
  services.shove = [] { daemon_instance()->push_now(); };
  services.refresh_page_cache = [] { return process_page_cache().refreshLocalAssistantCache(); };
  services.reset_page_cache = [] {
    try {
      process_page_cache().resetAssistantCacheToBundled();
    } catch (const std::exception& error) {
      write_debug_log(std::string("[WebviewCacheManager] Unable to reset the cached Assistant page: ") + error.what(),
                      log_level::errors);
    }
  };
  services.get_update = get_update;
  services.update_from_release_channel = [] { update_client(false); };
  services.check_for_updates = [](const std::function<void()>& offer) { check_for_updates(config::instance(), offer); };
  services.post_page_request = ZIRudo::Network::API::post_webview_ajax_request;
  services.idle_seconds = [] { return static_cast<std::int64_t>(current_desktop()->idle_seconds()); };
  services.connection_test = [] { return run_connection_test(config::instance()); };
  services.send_debug_log = [] { return pusher(nullptr, config::instance()).send_debug_log(); };
  return services;
}

ui& ui_instance() {
  static const std::unique_ptr<ui> instance = [] {
    std::unique_ptr<ui> created =
        create_platform_ui(config::instance(), FocusManager::instance(), process_ui_services());
    created->InitInstance();
    return created;
  }();
  return *instance;
}

}  // namespace zt
