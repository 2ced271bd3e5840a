#pragma once
// The Assistant page's messages to the host: JSON objects naming an event, posted by the page
// and handled on the main thread.

#include <string>

namespace zt {

class ui;

// Acts on one posted message (its JSON text). A message that is not JSON, has no "event"
// text or holds a member of the wrong type is logged and has no effect; an unknown event is
// logged and ignored.
void on_respond_to_webview_events(ui& host, const std::string& message);

}  // namespace zt
