#!/usr/bin/env bash
# The real client against the real local service on a Linux desktop of the script's own (Xvfb,
# openbox, a session bus with a StatusNotifier watcher and a notification service of the
# tests), used as a user would: the tray item registers; signed out, the client opens its
# Assistant; closed, a click on the item opens it again; a click on the page's Sign in opens
# the browser (the desktop's handler for web pages, here a script that does what the sign-in
# page does: it opens the account's zentlow://activate link) and the client signs in; the
# service's focus session turns the tray picture and shows an alert with its sound; an alert of
# the service reaches the notification service titled "Zentlow Alert"; the tray menu opens the
# help window, signs out, shows the Assistant again and quits the client cleanly. Screenshots
# go to the given folder.
#   linux_shell.sh CLIENT SERVICE DESKTOP_SERVICES SCREENSHOT_FOLDER
set -u
client="$1" service="$2" desktop_services="$3" shots="$4"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/x11_display.sh"
trap 'stop_pid "$client_pid"; client_pid=; stop_x11_display; session_cleanup' EXIT
mkdir -p "$shots"
rm -f "$shots"/linux_shell_*.png

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
ZENTLOW_TEST_SCREEN_SIZE=1024x768 start_x11_display "$work/x11" || exit 1
export DISPLAY="$x11_display"
DISPLAY="$x11_display" dbus-daemon --session --nofork --nopidfile --print-address=1 > "$work/bus" 2>/dev/null &
x11_other_pids+=($!)
wait_until 10 grep -qs . "$work/bus" || { echo "FAIL: the session bus did not start"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$desktop_services" --watcher --notifications > "$work/desktop.out" 2> "$work/desktop.err" &
x11_other_pids+=($!)
wait_until 10 grep -qx ready "$work/desktop.out" || { echo "FAIL: the desktop services did not start"; exit 1; }

# The browser: the desktop's handler for web pages. Asked for the sign-in page, it opens the
# account's sign-in link, which starts the client with it; other pages are only noted.
sign_in_uri=$(control POST tokens "{\"account_key\": \"$account_key\", \"after_activation_path\": \"/\"}" | jq -r .uri)
export XDG_CONFIG_HOME="$work/xdg-config"
mkdir -p "$XDG_CONFIG_HOME" "$work/client/applications"
printf '#!/bin/sh\necho "$1" >> "%s"\ncase "$1" in */zev/activation*) exec "%s" "%s" ;; esac\n' \
  "$work/browser.log" "$client" "$sign_in_uri" > "$work/browser"
chmod +x "$work/browser"
printf '[Desktop Entry]\nType=Application\nName=Test Browser\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$work/browser" > "$work/client/applications/test-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"

# Signed out. Level 2|64: errors and the user interface.
prepare_client "" "" '{"debug_log_level": 66, "ui_sounds_on": true, "assistant_always_on_top": true,
  "pull_initial_interval": "00:00:02", "pull_interval": "00:00:03"}'
debug_log="$client_config/log/debug_log.txt"
start_client "$client"
wait_until 60 grep -q '^registered ' "$work/desktop.out" || { fail "the tray item did not register"; exit 1; }
read -r _ item_name item_path < <(grep -m 1 '^registered ' "$work/desktop.out")

# dbus-send, which every D-Bus session has, with its printed replies read by awk.
bus() {  # destination, object path, interface.method, arguments...
  dbus-send --session --print-reply --dest="$1" "$2" "${@:3}"
}
item_property() {  # name: a text or object path property of the item
  bus "$item_name" "$item_path" org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$1" |
    awk -F'"' '/variant/ { print $2 }; /object path/ { print $2 }' | head -n 1
}
icon_is() { [ "$(item_property IconName)" = "$1" ]; }
in_log() { grep -qF -- "$1" "$debug_log"; }
shown_window() { x11 xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1; }  # title: its id
window_shown() { [ -n "$(shown_window "$1")" ]; }
screenshot() {  # name
  x11 import -window root "$shots/linux_shell_$1.png"
  [ "$(x11 convert "$shots/linux_shell_$1.png" -format '%k' info:)" -gt 30 ] || fail "$1: the screenshot is blank"
}
# The item's menu is a com.canonical.dbusmenu tree; a panel clicks an entry with an Event.
menu_item_id() {  # label: the entry's id (in menu_item), once the menu has it
  menu_item=$(bus "$item_name" "$(item_property Menu)" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:label |
    awk -v wanted="$1" '/int32/ { id = $2 } /string "label"/ { label = 1; next }
      label && /variant/ { split($0, part, "\""); gsub("_", "", part[2]); if (part[2] == wanted) { print id; exit } label = 0 }')
  [ -n "$menu_item" ]
}
click_menu() {  # label
  wait_until 10 menu_item_id "$1" || { fail "the tray menu has no \"$1\""; return 1; }
  bus "$item_name" "$(item_property Menu)" com.canonical.dbusmenu.Event "int32:$menu_item" string:clicked variant:string: uint32:0 > /dev/null
}

[ "$(item_property Status)" = Active ] || fail "the tray item is not active"

# Signed out, the client opens its Assistant once the page has loaded, kept above other windows.
wait_until 60 window_shown "Zentlow Assistant" || fail "signed out, the client did not open its Assistant"
sleep 2  # the page paints
screenshot assistant_signed_out
assistant=$(shown_window "Zentlow Assistant")
x11 xprop -id "$assistant" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the Assistant is not kept above other windows"

# Closed with the window manager's Alt+F4, it hides; a click on the item (a panel sends
# SecondaryActivate for it) opens it again.
x11 xdotool windowactivate --sync "$assistant" key alt+F4
wait_until 10 eval "! window_shown \"Zentlow Assistant\"" || fail "closing the Assistant did not hide it"
bus "$item_name" "$item_path" org.kde.StatusNotifierItem.SecondaryActivate int32:0 int32:0 > /dev/null
wait_until 30 window_shown "Zentlow Assistant" || fail "a click on the tray item did not open the Assistant"
assistant=$(shown_window "Zentlow Assistant")

# Sign in, as a keyboard user reaches it: a click on the page's empty lower part, then past the
# header's two buttons to the Sign in button.
x11 xdotool windowactivate --sync "$assistant" mousemove --window "$assistant" 300 500 click 1 sleep 0.5 \
  key Tab Tab Tab Return
wait_until 30 grep -qs "/zev/activation" "$work/browser.log" || fail "Sign in in the page did not open the sign-in page"
wait_until 30 jq -e --arg account "$account_key" '.account_key == $account' "$client_config/zentlowd.json" > /dev/null \
  || fail "the sign-in link did not sign the client in"
wait_until 10 icon_is zentlow || fail "signed in, the tray picture is $(item_property IconName), not zentlow"
sleep 2
screenshot assistant_signed_in

# The service starts a focus session: the picture turns and the session's alert shows with
# its sound.
now=$(date +%s)
control PUT global_state "{\"account_key\": \"$account_key\", \"global_state\": {\"state_type\": 2,
  \"start_time_epoch\": $now, \"expiration\": $((now + 3600)), \"block_apps_sites\": false}}" > /dev/null
wait_until 30 icon_is zentlow-focus || fail "the focus session did not turn the tray picture"
notified() {  # summary, body
  jq -e --arg summary "$1" --arg body "$2" 'select(.summary == $summary and .body == $body)' \
    < <(grep '^{' "$work/desktop.out") > /dev/null 2>&1
}
sound_went_to_player() {  # sound file: played, or offered to a desktop without a sound server
  grep -qE "(playing|could not play) .*/zev/assets/$1\$" "$debug_log"
}
wait_until 30 notified "Zentlow Alert" "Focus session started." || fail "the session's alert did not reach the notification service"
wait_until 10 sound_went_to_player Balance_Alert.wav || fail "the session's alert did not play Balance_Alert.wav"

# An alert of the service, with the sound the table gives its text.
control POST alerts "{\"account_key\": \"$account_key\", \"message\": \"You're in a Focus Zone! Keep going.\"}" > /dev/null
wait_until 30 notified "Zentlow Alert" "You're in a Focus Zone! Keep going." || fail "the service's alert did not reach the notification service"
wait_until 10 sound_went_to_player Focus_Zone.wav || fail "the service's alert did not play Focus_Zone.wav"

click_menu "Open Troubleshooting"
wait_until 30 window_shown "Zentlow Help" || fail "Open Troubleshooting did not open the help window"
sleep 1
screenshot help_window
# Out of the way as a user would put it (xdotool's windowclose would destroy GTK's window under it).
x11 xdotool windowminimize "$(shown_window "Zentlow Help")"

click_menu "Log Out"
wait_until 30 jq -e '.account_key == ""' "$client_config/zentlowd.json" > /dev/null || fail "Log Out did not sign the client out"
x11 xdotool windowminimize "$assistant"
wait_until 10 eval "! window_shown \"Zentlow Assistant\"" || fail "the Assistant did not minimise"
click_menu "Log In"
wait_until 30 window_shown "Zentlow Assistant" || fail "Log In did not show the Assistant"

click_menu "Quit Zentlow"
if wait_until 30 eval '! kill -0 "$client_pid" 2> /dev/null'; then
  wait "$client_pid"
  rc=$?
  client_pid=
  [ "$rc" -eq 0 ] || fail "the client exited with $rc after Quit Zentlow"
  in_log "Gui Stopped" || fail "the client's shutdown did not run after Quit Zentlow"
else
  fail "Quit Zentlow did not end the client"
fi

if [ "$failures" -ne 0 ]; then
  echo "--- the client's shell lines"
  grep -E "desktop_notifier|sound_file_player|tray_indicator|status_notifier|help_window|gtk_ui|tray click|default_handler_launcher|open_url" "$debug_log" | tail -n 40
fi
[ "$failures" -eq 0 ] && echo "linux shell: every check held"
[ "$failures" -eq 0 ]
