// The Assistant page's messages to the client: any text the page posts is handled or logged,
// never a crash or an escaped exception, and whatever a message stores in the settings (the
// proxy fields, the switches) reads back from the settings file unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "focus/block_list_service.h"
#include "focus/focus_manager.h"
#include "fuzz/fuzz_support.h"
#include "lifecycle/uri_handoff.h"
#include "ui/assistant_ajax_post.h"
#include "ui/assistant_page_events.h"
#include "ui/console_ui.h"
#include "ui/open_web_page.h"

namespace zt {

// The fuzzer's desktop opens nothing: a page may ask for any address or folder.
void ux_open_url(const std::string&) {}
void open_folder(const std::string&) {}
// No other launch hands this process a zentlow:// address.
bool poll_uri_buffer() { return false; }

}  // namespace zt

namespace {

// A service that blocks nothing, so focus sessions the page starts run without a network.
class no_block_lists final : public zt::block_list_service {
 public:
  ZIRudo::Network::API::BlockListResult get_blocked_list(bool, std::uint32_t, const nlohmann::json&, bool,
                                                         bool) override {
    return {};
  }
};

// The page's requests to the service's web host are answered with their own parameters, so the
// page's text also travels back into the callback scripts.
zt::ui_services echoing_services() {
  zt::ui_services services;
  services.post_page_request = [](const std::string&, const std::string&, const nlohmann::json& params) {
    return params;
  };
  return services;
}

void require_settings_read_back(const zt::config& held) {
  zt::config reread(held.settings_path(), zt::fuzzing::data_folder() + "/no-base-configuration.json");
  zt::fuzzing::require(reread.load_from_disk(held.settings_path()), "the settings file no longer reads");
  zt::fuzzing::require(reread.proxy_server.get() == held.proxy_server.get() &&
                           reread.proxy_port.get() == held.proxy_port.get() &&
                           reread.proxy_username.get() == held.proxy_username.get() &&
                           reread.proxy_password_hash.get() == held.proxy_password_hash.get(),
                       "the proxy settings read back otherwise");
  zt::fuzzing::require(reread.ui_sounds_on.load() == held.ui_sounds_on.load() &&
                           reread.assistant_always_on_top.load() == held.assistant_always_on_top.load(),
                       "the page's switches read back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zt::config& settings = zt::config::instance();
  // The settings file exists from the start, as in a client that has run before.
  [[maybe_unused]] static const bool saved_once = (settings.save(), true);
  {
    zt::FocusManager focus(settings, std::make_shared<no_block_lists>());
    zt::console_ui host(settings, focus, echoing_services());
    zt::on_respond_to_webview_events(host, std::string(reinterpret_cast<const char*>(data), size));
    // The page's request and the session's start run on other threads, which use the host.
    zt::wait_for_ajax_post();
    focus.waitForBackgroundTasks();
  }
  require_settings_read_back(settings);
  return 0;
}
