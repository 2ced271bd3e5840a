/*
 * Lets a page's window title lift blocks of the current focus session: the text after the marker,
 * lowercased, either clears all blocking or removes each block-list entry it contains, and the
 * remaining entries are stored back.
 */
#include "capture/window_title_unblock.h"

#include <utility>
#include <vector>

#include "core/ascii_case.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"

namespace zt {
namespace {

constexpr const char* unblock_marker = "Zentlow Unblock: ";
constexpr const char* unblock_everything = "all";

void trace(const std::string& message) { write_debug_log(message, log_level::url_capturing); }

}  // namespace

void unblock_by_window_title(FocusManager& focus, const std::string& window_title) {
  const FocusManager::session current = focus.currentSession();
  // Without a blocking session that has entries there is nothing to lift, and the title is not
  // searched.
  if (!FocusManager::isBlockingState(current.state) || current.block_list.empty()) return;
  trace("[common_grabber:unblock_by_window_title] checking " + window_title + " for unblock.");
  const std::string marker = unblock_marker;
  const std::size_t found = window_title.find(marker);
  if (found == std::string::npos) return;
  // Everything after the first marker is the unblock text: a title ending in the marker and
  // "News.com, Mail.com" yields "news.com, mail.com", which removes both entries.
  const std::string unblock = ascii_lower(window_title.substr(found + marker.size()));
  trace("[common_grabber:unblock_by_window_title] found unblock string, unblock_url: " + unblock);
  if (unblock == unblock_everything) {
    focus.clearBlocking();
    return;
  }
  std::vector<std::string> kept;
  for (const std::string& entry : focus.blockList()) {
    trace("[common_grabber:unblock_by_window_title] checking \"" + entry + "\"");
    // An empty entry occurs in every text, so it always goes.
    if (unblock.find(entry) != std::string::npos) {
      trace("[common_grabber:unblock_by_window_title] removing \"" + entry + "\" from blocked list.");
    } else {
      kept.push_back(entry);
    }
  }
  focus.replaceBlockList(std::move(kept));
}

}  // namespace zt
