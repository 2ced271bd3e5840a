/*
 * Runs the Assistant page's posts on an async task. The task reads the URL, the parameters and the
 * callback name, calls the post_page_request service with the data key, and queues the answer as a
 * call to the page's callback. A function-local static future holds the latest task.
 */
#include "ui/assistant_ajax_post.h"

#include <future>
#include <string>

#include "ZIRudo/network_exception.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "ui/host_scripts.h"
#include "ui/ui.h"

namespace zt {

namespace {

void post_for_page(ui& host, const nlohmann::json& message) {
  // Network and JSON errors are logged, including a missing member or a params text that is not
  // JSON. Any other exception stays in the future, which is waited on but never read.
  try {
    const std::string url = message.at("url").get<std::string>();
    const std::string callback_function = message.at("callback_function").get<std::string>();
    const nlohmann::json params = nlohmann::json::parse(message.at("params").get<std::string>());
    const ui_services& services = host.services();
    // Without the service the task ends quietly, with no callback and no state pull.
    if (!services.post_page_request) return;
    const nlohmann::json answer = services.post_page_request(host.settings().data_key.get(), url, params);
    host.queue_java_script(page_callback_script(callback_function, answer));
    call_service(services.pull_and_queue_user_global_state);
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log("[Zentlow::UI::Assistant::ajax_post] Caught ZIRudo::Network::Exception: " + error.message,
                    log_level::errors | log_level::network);
  } catch (const nlohmann::json::exception& error) {
    write_debug_log(std::string("[Zentlow::UI::Assistant::ajax_post] Caught nlohmann::json::exception: ") +
                        error.what(),
                    log_level::errors | log_level::network | log_level::service);
  }
}

// Main thread only.
std::future<void>& latest_ajax_post() {
  static std::future<void> latest;
  return latest;
}

}  // namespace

// The message is copied into the task, but host is captured by reference and must stay alive until
// the task ends.
void start_ajax_post(ui& host, const nlohmann::json& message) {
  // Replacing the future of std::async waits for the task it held.
  latest_ajax_post() = std::async(std::launch::async, [&host, message] { post_for_page(host, message); });
}

void wait_for_ajax_post() {
  // Before the first post the future is not valid, so nothing is waited for.
  if (latest_ajax_post().valid()) latest_ajax_post().wait();
}

}  // namespace zt
