#pragma once
// A web page lifts blocks of the focus session by putting "Zentlow Unblock: " and what to
// unblock ("all", or a text that contains the blocked entries) into its window title.

#include <string>

namespace zt {

class FocusManager;

void unblock_by_window_title(FocusManager& focus, const std::string& window_title);

}  // namespace zt
