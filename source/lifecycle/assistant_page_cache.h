#pragma once
// The Assistant window shows a page from disk, never straight from the network. The copy built
// into the program keeps the window working on first start, offline and after sign-out; a
// downloaded copy lets the service change the Assistant without a client release.

#include <functional>
#include <string>

#include "config/config.h"
#include "ui/ui_event.h"

namespace zt {

// Fetches this account's page (data key) into the target file; raises the
// ZIRudo::Network exceptions.
using assistant_page_download = std::function<void(const std::string& data_key, const std::string& target_file)>;

// The service's page over the network.
assistant_page_download network_assistant_page_download();

// Keeps the cached Assistant page. Refreshes and resets of every instance take turns, so
// triggers on different threads never share the download file at the same time.
class WebviewCacheManager {
 public:
  WebviewCacheManager(config& settings, ui_event_sink& events,
                      assistant_page_download download = network_assistant_page_download());

  // Downloads the page with the stored data key and puts it in place of the cached one, then
  // asks the window to reload. False (and logged) on any failure; the cached page stays as it
  // was.
  bool refreshLocalAssistantCache();

  // Puts the built-in page in place of the cached one. Throws the file-system error when the
  // cached page cannot be removed.
  void resetAssistantCacheToBundled();

 private:
  config& settings_;
  ui_event_sink& events_;
  assistant_page_download download_;
};

// Writes the built-in page and icon font where they are missing; existing files are kept as
// they are and a file that cannot be opened is skipped. Throws the file-system error when the
// cache directories cannot be created.
void ensure_builtin_assistant_files();

// The daemon's first start step: a signed-in client makes sure a page is in place and then
// refreshes it from the service; otherwise the built-in page replaces the cached one and the
// window is asked to reload. A failure is logged and never stops the start.
void prepare_assistant_page(config& settings, ui_event_sink& events);

}  // namespace zt
