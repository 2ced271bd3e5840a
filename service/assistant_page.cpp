/*
 * Holds the Assistant page as one HTML document embedded in a raw string and hands it out through
 * assistant_page, which copies it into a function-local static string on the first call. The
 * page's script wires each button carrying data-event to post an object such as {event: "pause",
 * duration: 30} through window.chrome.webview when that object exists, and otherwise does nothing.
 * It publishes one set of callbacks as both window.TSClient and window.ZEV.client for the host to
 * call, and on load it posts {event: "assistant_ready"}.
 */
#include "assistant_page.h"

namespace zentlow_service {

namespace {

// The html delimiter lets the page hold )" in its script without ending the literal. In the
// script, describe treats a null or undefined state_type as no session, shows state_type 2 as
// "Focus session" and every other value as "Blocking", and multiplies expiration by 1000 because
// Date takes milliseconds. The "End focus" button sends start_stillhour with duration 0, and the
// "Resume" button sends no duration.
constexpr const char* kPage = R"html(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Zentlow Assistant</title>
<style>
body{font-family:sans-serif;margin:0;padding:1em;background:#fafafa;color:#222}
h1{font-size:1.2em;margin:0 0 .5em}
button{margin:.2em .2em .2em 0}
#status,#state,#timer{margin:.4em 0}
#alerts{font-size:.9em;color:#666}
</style></head>
<body>
<h1>Zentlow Assistant <small id="version"></small></h1>
<div id="status">Starting</div>
<div id="state">No focus session</div>
<div id="timer"></div>
<p>
<button data-event="start_stillhour" data-duration="25">Focus 25 min</button>
<button data-event="start_stillhour" data-duration="0">End focus</button>
<button data-event="pause" data-duration="30">Pause 30 min</button>
<button data-event="unpause">Resume</button>
</p>
<p>
<button data-event="login_clicked">Sign in</button>
<button data-event="sign_out">Sign out</button>
<button data-event="open_help">Help</button>
<button data-event="check_version">Update</button>
<button data-event="close_assistant_window">Close</button>
<button data-event="quit">Quit</button>
</p>
<div id="alerts"></div>
<script>
(function () {
  function post(message) {
    if (window.chrome && window.chrome.webview) {
      window.chrome.webview.postMessage(message);
    }
  }
  function show(id, text) { document.getElementById(id).textContent = text; }
  function describe(state) {
    if (!state || state.state_type === null || state.state_type === undefined) {
      return "No focus session";
    }
    var until = state.expiration ? new Date(state.expiration * 1000).toLocaleTimeString() : "";
    var kind = state.state_type === 2 ? "Focus session" : "Blocking";
    return kind + (until ? " until " + until : "");
  }
  var client = {
    ping: function () { return "pong"; },
    clientVersion: function (version) {
      window.clientVersion = version;
      show("version", "v" + version);
    },
    handleVisible: function () { document.body.classList.remove("hidden"); },
    handleInvisible: function () { document.body.classList.add("hidden"); },
    dataStatus: function (text) { show("status", text); },
    swapFocus: function (on) { if (!on) { show("state", "No focus session"); show("timer", ""); } },
    swapPause: function (on) { if (!on) { show("status", "Recording"); } },
    puller: function () { show("alerts", "New items in your feed"); },
    openOfflineTimeWindow: function (time) { show("alerts", "You were away since " + time); },
    openFocusSessionWindow: function () { document.querySelector("[data-duration='25']").focus(); },
    setGlobalState: function (state) { show("state", describe(state)); },
    timerTick: function (tick) { show("timer", JSON.stringify(tick)); }
  };
  window.TSClient = client;
  window.ZEV = window.ZEV || {};
  window.ZEV.client = client;
  window.localVersion = "1.0.0";
  Array.prototype.forEach.call(document.querySelectorAll("button[data-event]"), function (button) {
    button.addEventListener("click", function () {
      var message = { event: button.getAttribute("data-event") };
      if (button.hasAttribute("data-duration")) {
        message.duration = parseInt(button.getAttribute("data-duration"), 10);
      }
      post(message);
    });
  });
  post({ event: "assistant_ready" });
})();
</script>
</body></html>
)html";

}  // namespace

// The static is built once, on the first call, and C++11 makes that initialization thread-safe;
// the returned reference stays valid for the rest of the program, so callers may keep it.
const std::string& assistant_page() {
  static const std::string page = kPage;
  return page;
}

}  // namespace zentlow_service
