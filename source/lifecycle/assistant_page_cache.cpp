#include "lifecycle/assistant_page_cache.h"

#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

#include "ZIRudo/network_api_downloads.h"
#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/file_streams.h"
#include "core/paths.h"
#include "ui/builtin_assistant_files.h"

namespace zt {
namespace {

// Held while the cached page or its download file changes: the UI thread and a sign-in thread
// may refresh at the same time.
std::mutex page_mutex;

std::string download_target_path() { return assistant_page_path() + "_tmp"; }

std::string icon_font_path() { return assistant_assets_directory() + "/fa-solid-900.woff2"; }

void write_when_missing(const std::string& path, std::string_view bytes) {
  std::error_code error;
  if (std::filesystem::exists(filesystem::native_path(path), error) || error) return;
  filesystem::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_missing_builtin_files() {
  write_when_missing(assistant_page_path(), builtin_assistant_page());
  write_when_missing(icon_font_path(), builtin_icon_font());
}

void log_refresh_outcome(const std::string& what, std::uint32_t level) {
  write_debug_log("[WebviewCacheManager::refreshLocalAssistantCache] " + what, level);
}

}  // namespace

assistant_page_download network_assistant_page_download() {
  return ZIRudo::Network::API::cache_zev_assistant_html;
}

WebviewCacheManager::WebviewCacheManager(config& settings, ui_event_sink& events, assistant_page_download download)
    : settings_(settings), events_(events), download_(std::move(download)) {}

bool WebviewCacheManager::refreshLocalAssistantCache() {
  constexpr std::uint32_t failure_level = log_level::service | log_level::network | log_level::errors;
  std::lock_guard<std::mutex> lock(page_mutex);
  try {
    const std::string target = download_target_path();
    download_(settings_.data_key.get(), target);
    // The rename replaces the old page in one step: the window never finds the page missing,
    // and a failed rename leaves the old one in place.
    std::filesystem::rename(filesystem::native_path(target), filesystem::native_path(assistant_page_path()));
    ui_event reload;
    reload.type = UI_EVENT_RELOAD_ASSISTANT;
    events_.queue_event(std::move(reload));
    log_refresh_outcome("successfully cached ztx webview", log_level::user_interface | log_level::network);
    return true;
  } catch (const ZIRudo::Network::Exception&) {
    log_refresh_outcome("Caught ZIRudo::Network::Exception", failure_level);
  } catch (const std::exception& error) {
    log_refresh_outcome(std::string("Caught std::exception: ") + error.what(), log_level::errors);
  } catch (...) {
    log_refresh_outcome("Caught unknown exception", failure_level);
  }
  // A failed download leaves the error's body behind.
  std::error_code ignored;
  std::filesystem::remove(filesystem::native_path(download_target_path()), ignored);
  return false;
}

void WebviewCacheManager::resetAssistantCacheToBundled() {
  write_debug_log(
      "[WebviewCacheManager::resetAssistantCacheToBundled] replacing the cached assistant page with the bundled one",
      log_level::user_interface);
  std::lock_guard<std::mutex> lock(page_mutex);
  std::filesystem::remove(filesystem::native_path(assistant_page_path()));
  write_missing_builtin_files();
}

void ensure_builtin_assistant_files() {
  std::lock_guard<std::mutex> lock(page_mutex);
  write_missing_builtin_files();
}

void prepare_assistant_page(config& settings, ui_event_sink& events) {
  try {
    WebviewCacheManager cache(settings, events);
    if (settings.is_authenticated()) {
      ensure_builtin_assistant_files();
      cache.refreshLocalAssistantCache();
    } else {
      cache.resetAssistantCacheToBundled();
      ui_event reload;
      reload.type = UI_EVENT_RELOAD_ASSISTANT;
      events.queue_event(std::move(reload));
    }
  } catch (const std::exception& error) {
    write_debug_log(std::string("[daemon:start] Could not prepare the Assistant page: ") + error.what(),
                    log_level::errors);
  }
}

}  // namespace zt
