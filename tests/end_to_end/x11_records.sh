#!/usr/bin/env bash
# Runs the real client on an X11 desktop of its own (Xvfb and openbox, not --simulate) against
# the real local service and checks what it stores.
#   x11_records.sh CLIENT SERVICE X11_TEST_WINDOW records|server_loss|no_display
#     records      switches between test windows and xterm with xdotool, a title change and an
#                  idle gap without input: applications (from /proc/PID/exe), titles, times
#     server_loss  the X server is killed while the client runs: logged once, no crash and no
#                  busy loop, the records up to the loss arrive once, nothing after it, exit 0
#     no_display   no DISPLAY: nothing is recorded, the client still pulls, exit 0
#     blocked_application
#                  a focus session blocks xterm: when it comes to the front the client opens
#                  its blocking page through the desktop's handler for https (xdg-open)
set -u
client="$1" service="$2" case="$4"
export ZENTLOW_X11_TEST_WINDOW="$3"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/x11_display.sh"
trap 'stop_pid "$mouse_pid"; stop_pid "$client_pid"; client_pid=; stop_x11_display; session_cleanup' EXIT
mouse_pid=
unset DISPLAY
# The client records the desktop here; its window is not what these cases look at.
export ZENTLOW_UI=console

since_start() { awk -v now="$(date +%s.%N)" -v start="$client_started" 'BEGIN { print now - start }'; }
before() { awk -v now="$(since_start)" -v until="$1" 'BEGIN { exit !(now < until) }'; }
active_until() {  # seconds after the start: the user moves the mouse every half second
  while before "$1"; do x11 xdotool mousemove_relative 1 1 mousemove_relative -- -1 -1; sleep 0.5; done
}
quiet_until() { while before "$1"; do sleep 0.1; done; }
keep_active() {  # in the background until stopped: the user stays at work while rows are awaited
  while true; do x11 xdotool mousemove_relative 1 1 mousemove_relative -- -1 -1; sleep 0.5; done
}
bring_to_front() {  # window id: activation alone is no input
  activate_x11_window "$1" || fail "could not activate window $1"
  x11 xdotool mousemove_relative -- 1 0
}
in_log() { grep -qF -- "$1" "$client_config/log/debug_log.txt" 2>/dev/null; }
log_count() { grep -cF -- "$1" "$client_config/log/debug_log.txt" 2>/dev/null; }
cpu_ticks() { local stat; read -r -a stat < "/proc/$1/stat"; echo $((stat[13] + stat[14])); }
request_count() { grep -c "^POST $1 " "$work/service.log"; }
more_requests_than() { [ "$(request_count "$1")" -gt "$2" ]; }

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
prepare_client "$account_key" "$data_key"

window_desktop() {  # three windows of two programs, alpha in front
  start_x11_display "$work/x11" || exit 1
  open_x11_window alpha "Alpha report" || exit 1
  open_x11_window beta "Beta notes" || exit 1
  start_x11_program xterm -T "Zentlow xterm"
  wait_until 10 x11 xdotool search --name "^Zentlow xterm$" > /dev/null || { fail "xterm did not show"; finish x11; }
  xterm_window=$(x11 xdotool search --name "^Zentlow xterm$" | head -n 1)
  bring_to_front "$window_id_alpha"
  export DISPLAY="$x11_display"
}
test_window=$(basename "$ZENTLOW_X11_TEST_WINDOW")

case "$case" in
records)
  window_desktop
  start_client "$client"
  active_until 4; bring_to_front "$window_id_beta"
  active_until 7; retitle_x11_window beta "Beta notes (edited)" || fail "the title did not change"
  active_until 10; bring_to_front "$xterm_window"
  active_until 13
  quiet_until 21  # idle from 13 on: away after idle_time_start (3 s)
  active_until 25; bring_to_front "$window_id_alpha"
  active_until 28
  # Alpha's record stays open until the client stops, however long the uploads take: an idle
  # gap here would complete it and send a sixth row.
  keep_active & mouse_pid=$!
  expected=$(jq -n --arg window "$test_window" '[
    {application: $window, title: "Alpha report", start: 0, end: 4},
    {application: $window, title: "Beta notes", start: 4, end: 7},
    {application: $window, title: "Beta notes (edited)", start: 7, end: 10},
    {application: "xterm", title: "Zentlow xterm", start: 10, end: 13},
    {application: "xterm", title: "Zentlow xterm", start: 21, end: 25}]')
  wait_until 20 row_count_is "$account_key" 5 || fail "the completed records did not all arrive within 20 s"
  sleep 4  # one more push interval: nothing may arrive twice
  stop_pid "$mouse_pid"; mouse_pid=
  stop_client
  check_rows "$account_key" "$expected" "$client_started" "X11 desktop"
  ;;
server_loss)
  window_desktop
  start_client "$client"
  active_until 4; bring_to_front "$window_id_beta"
  active_until 10
  kill_x11_server
  lost_at=$(since_start)
  wait_until 5 in_log "[x11_connection] Lost the connection to the X server" || fail "the loss was not logged"
  ticks=$(cpu_ticks "$client_pid")
  sleep 5
  # A client waiting on a dead connection in a loop would use a whole core: 500 ticks.
  used=$(( $(cpu_ticks "$client_pid") - ticks ))
  [ "$used" -lt 50 ] || fail "the client used $used clock ticks in the 5 s after the loss"
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended when the X server went away"
  # The record open at the loss (beta) is written and uploaded with the ones before it; it ends
  # at the loss (the user was at work until the screen went, not idle), and nothing more is
  # recorded.
  expected=$(jq -n --arg window "$test_window" --argjson lost "$lost_at" '[
    {application: $window, title: "Alpha report", start: 0, end: 4},
    {application: $window, title: "Beta notes", start: 4, end: $lost}]')
  # Beta's record ends with the loss: its row arriving shows that uploads go on.
  wait_until 20 row_count_is "$account_key" 2 || fail "the records before the loss did not arrive within 20 s"
  sleep 4  # one more push interval: nothing may arrive twice
  stop_client
  [ "$(log_count "[x11_connection] Lost the connection to the X server")" -eq 1 ] || fail "the loss was not logged once"
  check_rows "$account_key" "$expected" "$client_started" "after the loss"
  ;;
no_display)
  prepare_client "$account_key" "$data_key" '{"pull_initial_interval": "00:00:02", "pull_interval": "00:00:02"}'
  start_client "$client"
  wait_until 10 in_log "[session_desktop] no X display (DISPLAY is not set); no activity is recorded" \
    || fail "the missing display was not logged"
  pulls=$(request_count /messages)
  wait_until 15 more_requests_than /messages "$((pulls + 2))" || fail "the client did not pull without a display"
  stop_client
  row_count_is "$account_key" 0 || fail "rows were stored without a display: $(stored_rows "$account_key")"
  ! cat "$client_config"/activities/*.zt? 2>/dev/null | zcat -f | grep -q . \
    || fail "the client wrote records without a display"
  ;;
blocked_application)
  now=$(date +%s)
  control PUT global_state "{\"account_key\": \"$account_key\", \"global_state\": {\"state_type\": 2,
    \"start_time_epoch\": $now, \"expiration\": $((now + 3600)), \"block_apps_sites\": true}}" > /dev/null
  control PUT block_list "{\"account_key\": \"$account_key\", \"blocking_enabled\": true, \"block_apps\": true,
    \"block_list\": [\"xterm\"], \"extended_domain_list\": []}" > /dev/null
  # The desktop's handler for https is a program of this test that writes down what it opens.
  export XDG_CONFIG_HOME="$work/xdg-config"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' "$work/opened" > "$work/open-page"
  chmod +x "$work/open-page"
  printf '[Desktop Entry]\nType=Application\nName=Page recorder\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
    "$work/open-page" > "$XDG_DATA_HOME/applications/page-recorder.desktop"
  printf '[Default Applications]\nx-scheme-handler/https=page-recorder.desktop\n' > "$XDG_CONFIG_HOME/mimeapps.list"
  window_desktop
  start_client "$client"
  wait_until 15 grep -q "/api/block_list" "$work/service.log" || fail "the client did not fetch the block list"
  active_until 6; bring_to_front "$window_id_beta"
  active_until 9; bring_to_front "$xterm_window"
  wait_until 10 test -s "$work/opened" || fail "no page was opened for xterm"
  active_until 14; bring_to_front "$window_id_alpha"
  active_until 17
  stop_client
  expected="https://127.0.0.1:$port/focus/app/xterm"
  [ "$(cat "$work/opened" 2>/dev/null)" = "$expected" ] \
    || fail "expected only $expected to be opened, got: $(cat "$work/opened" 2>/dev/null)"
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "X11 records ($case)"
