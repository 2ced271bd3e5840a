# The steps of windows_client.sh's shell case: what a user of the Windows program sees and does,
# driven with xdotool on the Wine session's display, with a screenshot of each step. Source it
# after the helpers of windows_client.sh.

screens="$work/screens"
mkdir -p "$screens"

# A failed run keeps what the user saw, for a look by eye; so does every run when
# ZENTLOW_TEST_SCREENSHOTS names a folder for them.
keep_screenshots_on_failure() {
  [ -n "$(ls -A "$screens" 2>/dev/null)" ] || return 0
  local kept="${ZENTLOW_TEST_SCREENSHOTS:-}"
  if [ -z "$kept" ]; then
    [ "$failures" -ne 0 ] || return 0
    kept=$(mktemp -d "${TMPDIR:-/tmp}/zentlow-windows-shell.XXXXXX")
  fi
  mkdir -p "$kept" && cp "$screens"/* "$kept"/ && echo "screenshots kept in $kept"
}

screenshot() {  # name: the whole screen as $screens/NAME.png
  x11 import -window root "$screens/$1.png" 2>> "$work/screenshots.log"
}

# Sets the caller's WINDOW X Y WIDTH HEIGHT SCREEN to the window's place; false once it is gone.
window_geometry() {  # window id
  local shell
  shell=$(x11 xdotool getwindowgeometry --shell "$1" 2> /dev/null) || return 1
  eval "$shell"
}

# Whether the window shows more than a few colours on the screen: an unpainted or blank window
# is one or two.
window_drawn() {  # screenshot name, window id
  local WINDOW X Y WIDTH HEIGHT SCREEN colours
  window_geometry "$2" || return 1
  screenshot "$1" || return 1
  colours=$(convert "$screens/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format %k info:)
  [ "${colours:-0}" -gt 8 ]
}

# Menus and message boxes are the client's windows without a title; balloons are those of
# Wine's shell.
untitled_window_of() {  # program
  local window
  for window in $(x11 xdotool search --onlyvisible --class "^$1\$"); do
    [ -z "$(x11 xdotool getwindowname "$window")" ] && { echo "$window"; return 0; }
  done
  return 1
}
untitled_client_window() { untitled_window_of 'zentlow\.exe'; }
no_untitled_client_window() { ! untitled_client_window > /dev/null; }

tray_window() { x11_window_titled "Wine System Tray"; }
help_window() { x11_window_titled "Zentlow Help"; }
help_window_hidden() { [ -z "$(x11 xdotool search --onlyvisible --name '^Zentlow Help$')" ]; }
window_exists() { [ -n "$("$1")" ]; }  # function printing the window's id

check_setup_panel_shown() {
  wait_until 20 assistant_window_shown || { fail "the Assistant window did not show"; return; }
  in_log "[windows_ui]WEBVIEW2: runtime not available" || fail "the client did not look for the WebView2 runtime"
  wait_until 10 in_log "[windows_ui]ASSISTANT: marking the UI initialized without the page (WebView2 runtime unavailable)" \
    || fail "the setup panel did not stand in for the page"
  wait_until 20 window_drawn panel "$(x11_window_titled "Zentlow Assistant")" \
    || fail "the Assistant window with its setup panel looks blank (panel.png)"
}

check_tray_icon_added() {
  in_log "[windows_system_tray::add_icon] add_icon" || fail "the client did not add its tray icon"
  in_log "[windows_system_tray::add_icon] failed to add icon" && fail "the shell refused the tray icon"
  wait_until 10 window_exists tray_window || fail "Wine's tray window did not show"
}

# Right-clicks the tray icon and clicks the item. The icon is the only one in Wine's tray window,
# at its left in a square cell as high as the window; the menu's items share its height evenly.
# A menu opened while the window manager is still moving the focus closes at once, so the user
# right-clicks again, up to three times.
tray_menu_items=("Refresh Assistant" "Open Troubleshooting" "Log Out" "Quit Zentlow")
choose_from_tray_menu() {  # item
  local index count=${#tray_menu_items[@]} tray menu attempt WINDOW X Y WIDTH HEIGHT SCREEN
  for index in "${!tray_menu_items[@]}"; do [ "${tray_menu_items[$index]}" = "$1" ] && break; done
  tray=$(tray_window)
  window_geometry "$tray" || { fail "Wine's tray window is gone"; return 1; }
  menu=
  for attempt in 1 2 3; do
    x11 xdotool mousemove --window "$tray" $((HEIGHT / 2)) $((HEIGHT / 2)) click 3
    if wait_until 5 untitled_client_window > /dev/null; then
      sleep 0.5  # a menu that closes at once has closed by now
      menu=$(untitled_client_window) && break
    fi
    echo "the tray menu did not open, or closed at once, on right-click $attempt"
  done
  [ -n "$menu" ] || { fail "the tray menu did not open for $1"; return 1; }
  screenshot "menu-$index"
  window_geometry "$menu" || { fail "the tray menu closed before $1 was clicked"; return 1; }
  x11 xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT * (2 * index + 1) / (2 * count))) click 1
}

check_help_window_opened() {
  wait_until 10 in_log "[windows_ui]Help... Clicked, opening Help Info." \
    || { fail "Open Troubleshooting did not open the help window"; return; }
  wait_until 10 window_exists help_window || { fail "the help window did not show"; return; }
  wait_until 20 window_drawn help "$(help_window)" || fail "the help window looks blank (help.png)"
}

debug_log_received() {
  control GET "accounts/$account_key" \
    | jq -e '.debug_logs | any(.text | contains("[windows_ui]Help... Clicked, opening Help Info."))' > /dev/null
}

# Clicks the middle of a button of the help window, given in the units of its dialog resource
# (420 x 326).
click_help_button() {  # x, y
  local help WINDOW X Y WIDTH HEIGHT SCREEN
  help=$(help_window)
  window_geometry "$help" || { fail "the help window is gone"; return 1; }
  x11 xdotool mousemove --window "$help" $((WIDTH * $1 / 420)) $((HEIGHT * $2 / 326)) click 1
}

check_debug_log_sent() {
  click_help_button 47 106  # "Send Debug Log"
  wait_until 30 debug_log_received || fail "the service did not receive the debug log"
  # The upload starts the client's debug log afresh: what follows is in the new one.
  wait_until 10 in_log "[windows_ui]show_message: Debug log was successfully received by the server." \
    || fail "the client did not say that the debug log was received"
  wait_until 10 untitled_client_window > /dev/null || { fail "no message box showed"; return; }
  screenshot message
  # Sent away as a user does, with Return.
  x11 xdotool windowactivate --sync "$(untitled_client_window)" key Return
  wait_until 10 no_untitled_client_window || fail "the message box did not close on Return"
}

# The help window covers the tray at the top left, as the user closes it.
close_help_window() {
  click_help_button 378 312  # "Close"
  wait_until 10 help_window_hidden || fail "the help window did not close"
}

check_alert_balloon() {  # text, sound file
  control POST alerts "{\"account_key\": \"$account_key\", \"message\": \"$1\"}" > /dev/null \
    || { fail "the service did not queue the alert"; return; }
  wait_until 30 in_log "[ZTALERT] windows_system_tray::show_balloon() is showing alert: \"$1" \
    || { fail "the alert did not show as a balloon"; return; }
  grep -F "[windows_system_tray::show_balloon] playing " "$(debug_log)" | grep -q "zev[/\\]assets[/\\]$2\$" \
    || fail "the balloon did not play $2: $(grep -F '[windows_system_tray::show_balloon]' "$(debug_log)")"
  wait_until 10 untitled_window_of 'explorer\.exe' > /dev/null || fail "no balloon showed"
  screenshot balloon
}

check_client_quit() {
  local status
  wait_until 30 client_gone || { fail "the client did not end after Quit Zentlow"; return; }
  wait "$client_pid"
  status=$?
  client_pid=
  [ "$status" -eq 0 ] || fail "the client exited with $status after Quit Zentlow"
  in_log "  Gui Stopped" && in_log "***** Exiting Zentlow *****" || fail "the client did not shut down in order"
}
