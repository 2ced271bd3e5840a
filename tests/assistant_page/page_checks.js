// Exercises the Assistant page the way its host does, once the page has loaded: the functions
// the host calls, the scripts it runs (verbatim), and every control with the message it must
// post. Writes the verdict into the document (<pre id="verdict">) for the test script to read.
// hostShim (host_shim.js) records the posted messages and script errors; hostShim.hostKey is
// the key the host's document-created script gave the page (null when signed out).
(function () {
  "use strict";
  var shim = window.hostShim;
  // The host's scripts as the client builds them (zentlow-host-scripts).
  var host = window.hostScripts;
  var failures = [];

  function fail(what, detail) { failures.push(what + ": " + detail); }

  // JSON with sorted members: two values are equal when their content and types are.
  function canonical(value) {
    if (Array.isArray(value)) {
      return "[" + value.map(canonical).join(",") + "]";
    }
    if (value !== null && typeof value === "object") {
      return "{" + Object.keys(value).sort().map(function (key) {
        return JSON.stringify(key) + ":" + canonical(value[key]);
      }).join(",") + "}";
    }
    return JSON.stringify(value);
  }

  function expectEqual(what, actual, expected) {
    if (canonical(actual) !== canonical(expected)) {
      fail(what, "got " + canonical(actual) + ", expected " + canonical(expected));
    }
  }

  function element(id) { return document.getElementById(id); }
  function text(id) { return element(id) ? element(id).textContent.trim() : null; }
  function shown(id) { return !!element(id) && element(id).getClientRects().length > 0; }
  function expectShown(what, expectations) {
    Object.keys(expectations).forEach(function (id) {
      expectEqual(what + ": #" + id + " shown", shown(id), expectations[id]);
    });
  }

  // Runs a script in the page's global scope, as the host's ExecuteScript does.
  function runHostScript(script) {
    var errorsBefore = shim.errors.length;
    var result;
    try {
      result = (0, eval)(script);
    } catch (error) {
      fail(script, "threw " + error);
    }
    if (shim.errors.length > errorsBefore) {
      fail(script, "script error " + shim.errors.slice(errorsBefore).join("; "));
    }
    return result;
  }

  // Clicks a control and returns what the page posted in response.
  function click(selector) {
    var control = document.querySelector(selector);
    if (!control) {
      fail(selector, "no such control");
      return [];
    }
    var before = shim.posted.length;
    control.click();
    return shim.posted.slice(before);
  }

  function expectPosts(selector, expected) {
    expectEqual("click " + selector, click(selector), expected);
  }

  var HOST_FUNCTIONS = ["clientVersion", "handleVisible", "handleInvisible", "ping", "dataStatus",
    "swapFocus", "swapPause", "puller", "openOfflineTimeWindow", "openFocusSessionWindow",
    "setGlobalState", "timerTick"];

  // The addresses the service's scripts read from the page.
  var ADDRESS_NAMES = ["TS_CLIENT_BASE_URL", "TS_CLIENT_VERSION_URL", "TS_CLIENT_UPDATE_URL",
    "TS_CLIENT_INDEX_URL", "TS_CLIENT_FEEDBACK_URL", "TS_CLIENT_ACTIVATION_URL",
    "ACTIVITIES_REPORT_URL", "PRODUCTIVITY_REPORT_URL", "RELEASE_NOTES_URL", "HELP_URL",
    "COMMUNITY_URL", "TIMESHEETS_PROJECTS_URL", "SETTINGS_ACCOUNT_URL", "SETTINGS_DATA_URL",
    "SETTINGS_BILLING_URL", "SETTINGS_PROFILE_URL", "SETTINGS_SCHEDULE_URL", "SETTINGS_FOCUS_URL",
    "SETTINGS_OFFLINE_URL", "SETTINGS_NOTIFICATIONS_URL", "SETTINGS_CALENDAR_URL",
    "SETTINGS_APPS_URL", "GOALS_URL", "NEW_GOAL_URL", "ALERTS_URL", "NEW_ALERT_URL",
    "API_DATA_V2_URL", "FOCUS_WORK_PROGRESS_URL", "DAY_SUMMARY_URL", "DAILY_USER_SUMMARIES_URL",
    "OFFLINE_TIME_POST_URL", "OFFLINE_TIME_UPDATE_URL", "OFFLINE_TIME_ENABLE_TOGGLE_URL",
    "OFFLINE_TIME_TRIGGER_UPDATE_URL", "FOCUS_SESSION_REPORT_URL", "UPDATE_FOCUS_SESSION_URL",
    "COMPLETE_TASK_URL", "WEB_NOTIFICATIONS_URL", "MUSIC_PLAYLIST_URL",
    "MUSIC_DEFAULT_PLAYLISTS_URL", "MUSIC_START_PLAYLIST_URL", "MUSIC_PLAY_URL", "MUSIC_PAUSE_URL",
    "MUSIC_PLAYBACK_DEVICES_URL", "MUSIC_CURRENTLY_PLAYING_URL"];

  function checkPublishedInterface() {
    expectEqual("the first message", shim.posted[0], { event: "assistant_ready" });
    expectEqual("assistant_ready messages", shim.posted.filter(function (message) {
      return message.event === "assistant_ready";
    }).length, 1);
    expectEqual("window.TSClient is ZEV.client", window.TSClient === window.ZEV.client, true);
    HOST_FUNCTIONS.forEach(function (name) {
      expectEqual("ZEV.client." + name, typeof window.ZEV.client[name], "function");
    });
    expectEqual("ping", runHostScript("ZEV.client.ping()"), "pong");
    ADDRESS_NAMES.forEach(function (name) {
      expectEqual("window." + name + " is a non-empty text",
        typeof window[name] === "string" && window[name] !== "", true);
    });
    expectEqual("the page's own address", window.TS_CLIENT_INDEX_URL, "/ts_client");
    expectEqual("the sign-in address", window.TS_CLIENT_ACTIVATION_URL, "/zev/activation");
    ["PRODUCTIVITY_TAXON_REPORT_URLS", "GOAL_FORM_OPTIONS"].forEach(function (name) {
      expectEqual("window." + name + " is an object", typeof window[name], "object");
    });
    expectEqual("window.localVersion is text", typeof window.localVersion, "string");
    expectEqual("window.clientType", ["windows", "linux", "mac"].indexOf(window.clientType) >= 0,
      true);
    expectEqual("the host key reaches ZTDATA", window.ZTDATA.analytic_api_key, shim.hostKey);
  }

  function checkHostScripts() {
    runHostScript(host.client_version);
    expectEqual("window.clientVersion", window.clientVersion, "3.4.0.9");
    expectEqual("version shown", text("versions").indexOf("3.4.0.9") >= 0, true);
    runHostScript(host.show_assistant);

    runHostScript(host.awkward_status);
    expectEqual("status line with quotes and a backslash", text("status-text"), host.awkward_status_text);

    runHostScript('ZEV.client.dataStatus("Tracking");');
    expectEqual("status line", text("status-text"), "Tracking");
    // Texts reach the page unescaped; markup in them must stay text.
    runHostScript('ZEV.client.dataStatus("<b>Offline</b> since 09:00");');
    expectEqual("status line with markup", text("status-text"), "<b>Offline</b> since 09:00");
    expectEqual("no element from a status text", element("status-text").children.length, 0);

    runHostScript(host.offline_time);
    expectShown("away notice", { "offline-notice": true });
    expectEqual("away since", text("offline-since"), "2026-12-12 09:00:00");
    expectPosts("#offline-dismiss-button", []);
    expectShown("away notice dismissed", { "offline-notice": false });
  }

  function checkFeed() {
    expectShown("feed before any pull", { "feed-marker": false });
    runHostScript(host.feed_updated);
    expectShown("feed refreshed", { "feed-marker": true });
    expectPosts("#feed-button", [{ event: "feed_read" }]);
    expectShown("feed opened", { "feed-marker": false, "feed-panel": true });
    expectEqual("feed text", text("feed-text"), "New items arrived in your feed.");
    runHostScript(host.handle_invisible);
    expectShown("window hidden", { "feed-panel": false });
    runHostScript("ZEV.client.handleVisible();");
    expectPosts("#feed-button", []);
    expectEqual("feed text when read", text("feed-text"), "Nothing new in your feed.");
    expectPosts("#feed-button", []);
    expectShown("feed closed", { "feed-panel": false });
  }

  function checkSettings() {
    element("settings").open = true;
    expectPosts("#sounds-option", [{ event: "sounds_toggle", enabled: true }]);
    expectPosts("#sounds-option", [{ event: "sounds_toggle", enabled: false }]);
    expectPosts("#always-on-top-option", [{ event: "set_always_on_top", checked: "true" }]);
    expectPosts("#always-on-top-option", [{ event: "set_always_on_top", checked: "false" }]);
    expectPosts("#dark-mode-option", [{ event: "set_dark_mode", enabled: true }]);
    expectEqual("dark page", document.body.classList.contains("dark"), true);
    expectPosts("#dark-mode-option", [{ event: "set_dark_mode", enabled: false }]);
    expectEqual("light page", document.body.classList.contains("dark"), false);

    element("proxy-server").value = " proxy.example.com ";
    element("proxy-port").value = "8080";
    element("proxy-username").value = "ann";
    element("proxy-password").value = "s3 cret";
    var posted = click("#proxy-save-button");
    expectEqual("proxy settings", posted, [{
      event: "set_proxy_settings", server: "proxy.example.com", port: "8080", username: "ann",
      password: "s3 cret", callback_function: "onProxySettingsSaved"
    }]);
    if (posted.length === 1) {
      expectEqual("the callback the host runs", host.proxy_saved, posted[0].callback_function + "(true);");
      runHostScript(host.proxy_saved);
      expectEqual("proxy settings saved", text("proxy-result"), "Proxy settings saved.");
    }
  }

  function checkWindowControls() {
    expectPosts("#help-button", [{ event: "open_help" }]);
    expectPosts("#close-button", [{ event: "close_assistant_window" }]);
    expectPosts("#quit-button", [{ event: "quit" }]);
  }

  function checkSignedOut() {
    expectShown("signed out", { "signed-out": true, "signed-in": false, "sign-out-button": false });
    expectPosts("#sign-in-button", [{ event: "login_clicked" }]);
  }

  function checkSession() {
    expectShown("no session", { "session-chooser": true, "session": false });
    expectPosts('[data-length="50"]', []);
    expectPosts("#timer-option", []);
    expectPosts("#start-session-button", [
      { event: "start_stillhour", duration: 50, duration_unit: "minutes", is_timer: "true" }]);
    expectPosts('[data-length="25"]', []);
    expectPosts("#timer-option", []);
    expectPosts("#start-session-button", [
      { event: "start_stillhour", duration: 25, duration_unit: "minutes", is_timer: "false" }]);

    runHostScript(host.focus_session_state);
    expectShown("focus session started", { "session": true, "session-chooser": false });
    expectEqual("session kind", text("session-kind"), "Focus session");
    expectEqual("session end shown", text("session-until").indexOf("Until") === 0, true);

    runHostScript(host.timer_tick);
    expectEqual("timer text", text("timer-display"), "00:24:59");
    expectEqual("progress", Math.abs(element("timer-progress").value - 1 / 1500) < 1e-9, true);
    expectShown("focus progress", { "timer-progress": true });

    runHostScript(host.open_focus_session_window);
    expectEqual("focus during a session", document.activeElement.id, "stop-session-button");
    expectPosts("#stop-session-button", [{ event: "start_stillhour", duration: 0 }]);
    expectShown("session stopped", { "session": false, "session-chooser": true });

    runHostScript('ZEV.client.timerTick({"display":"00:00:05","kind":"timer",' +
      '"percentComplete":0,"secondsRemaining":1495,"secondsSinceStart":5});');
    expectShown("timer running", { "session": true, "timer-progress": false });
    expectEqual("timer kind", text("session-kind"), "Timer");
    expectEqual("timer text", text("timer-display"), "00:00:05");
    runHostScript(host.focus_ended);
    expectShown("timer ended", { "session": false, "session-chooser": true });
    runHostScript("ZEV.client.openFocusSessionWindow();");
    expectEqual("focus without a session", document.activeElement.id, "start-session-button");

    runHostScript('ZEV.client.setGlobalState( {"expiration":1781251500,"start_time_epoch":' +
      '1781250000,"state_type":1,"updated_at_epoch":1781250000} )');
    expectShown("blocking state", { "blocking-notice": true, "session": false });
    runHostScript('ZEV.client.setGlobalState( {"state_type":null,"updated_at_epoch":1781250000} )');
    expectShown("no state", { "blocking-notice": false, "session": false });
  }

  function checkPause() {
    [{ control: '[data-pause="15"]', duration: 15 },
     { control: '[data-pause="60"]', duration: 60 },
     { control: '[data-pause=""]', duration: "" }].forEach(function (pause) {
      expectPosts(pause.control, [{ event: "pause", duration: pause.duration }]);
      expectShown("paused by " + pause.control, { "pause-state": true, "pause-controls": false });
      expectPosts("#resume-button", [{ event: "unpause" }]);
      expectShown("resumed", { "pause-state": false, "pause-controls": true });
    });
    click('[data-pause="15"]');
    runHostScript(host.pause_ended);
    expectShown("pause ended by the host", { "pause-state": false, "pause-controls": true });
  }

  function checkSignedIn() {
    expectShown("signed in", { "signed-in": true, "signed-out": false, "sign-out-button": true });
    checkSession();
    checkPause();
    expectPosts("#sign-out-button", [{ event: "sign_out" }]);
  }

  function writeVerdict() {
    shim.errors.forEach(function (message) { fail("script error", message); });
    var lines = failures.map(function (failure) { return "FAIL " + failure; });
    lines.push(failures.length ? "ASSISTANT PAGE CHECKS FAILED" : "ASSISTANT PAGE CHECKS PASSED");
    var verdict = document.createElement("pre");
    verdict.id = "verdict";
    verdict.textContent = "\n" + lines.join("\n") + "\n";
    document.body.appendChild(verdict);
  }

  window.addEventListener("load", function () {
    try {
      checkPublishedInterface();
      checkHostScripts();
      checkFeed();
      checkSettings();
      if (shim.hostKey === null) {
        checkSignedOut();
      } else {
        checkSignedIn();
      }
      checkWindowControls();
    } catch (error) {
      fail("checks stopped", String(error));
    }
    writeVerdict();
  });
})();
