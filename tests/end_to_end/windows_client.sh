#!/usr/bin/env bash
# Runs the Windows program under Wine (a throwaway prefix on an Xvfb desktop of its own) against
# the real local service, which runs on this Linux machine.
#   windows_client.sh ZENTLOW_EXE TEST_WINDOW_EXE SERVICE records|sign_in|session_end
#     records      signed in, switches between the test program's windows with xdotool: the
#                  rows the service stores (application, title, version, computer and user
#                  names as Wine reports them), once each; the time zone's key name; taskkill
#                  without /F ends the client, which writes the open record, and the next start
#                  uploads it
#     sign_in      a cold start with zentlow://activate?token=T signs in and sends the machine
#                  description; a second start hands zentlow://assistant/open to the running one
#     session_end  the session ending (wineboot --end-session) ends the client, which writes
#                  the open record first
#     shell        as a user: the Assistant window with its setup panel, the tray icon's menu
#                  opening the help window, whose "Send Debug Log" reaches the service, an
#                  alert from the service as a balloon with its sound, and "Quit Zentlow";
#                  screenshots of each step stay under a folder named on failure
set -u
client="$1" test_window="$2" service="$3" case="$4"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/x11_display.sh"
source "$(dirname "$0")/../windows/wine_session.sh"
source "$(dirname "$0")/windows_shell_steps.sh"
source "$(dirname "$0")/windows_client_steps.sh"
trap 'stop_wine_session; keep_screenshots_on_failure; session_cleanup' EXIT

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
# The help window is taller than the default screen, and beside it stays room for the tray.
[ "$case" = shell ] && export ZENTLOW_TEST_SCREEN_SIZE=1280x1024
start_wine_session "$work/windows" || exit 1
read_wine_user

rows_stored_at_least() { [ "$(stored_rows "$account_key" | jq length)" -ge "$1" ]; }
since_start() { awk -v now="$(date +%s.%N)" -v start="$client_started" 'BEGIN { print now - start }'; }
sleep_until() { while awk -v now="$(since_start)" -v until="$1" 'BEGIN { exit !(now < until) }'; do sleep 0.1; done; }
written_activity_lines() { cat "$client_config"/activities/*.zt? 2>/dev/null | zcat -f | grep -c . ; }

case "$case" in
records)
  # Idle periods are the scanner's own logic, tested elsewhere; here the user never idles.
  prepare_windows_client "$account_key" "$data_key" '{"idle_time_start": 600}'
  open_test_windows --window "Alpha report" --window "Beta notes"
  bring_to_front "Alpha report"
  start_windows_client
  # Wine has no WebView2 runtime: the Assistant window shows its setup panel and is the first
  # record; then the user goes back to work. The window manager need not give a new window the
  # focus (on a busy machine it did not), so the user clicks it, as one would.
  wait_until 20 assistant_window_shown || fail "the Assistant window did not show"
  bring_to_front "Zentlow Assistant"
  sleep 3
  bring_to_front "Alpha report"
  sleep 3  # the record of the window in front before the run's clock starts is open
  client_started=$(date +%s.%N)
  bring_to_front "Beta notes"; sleep_until 5
  bring_to_front "Alpha report"; sleep_until 10
  bring_to_front "Beta notes"; sleep_until 14
  taskkill_client
  [ "$(written_activity_lines)" -ge 1 ] || fail "the open record was not written when taskkill ended the client"
  # The next run uploads what this one wrote. It records whatever is in front until its own
  # window shows (on a busy machine Wine's tray window, for a second): not this check's rows.
  next_run_started=$(date +%s)
  start_windows_client
  application=zentlow-windows-test-window
  expected=$(jq -n --arg app "$application" '[
    {application: "zentlow", start: null, end: null},
    {application: $app, version: "4.3.2.1", title: "Alpha report", start: null, end: 0},
    {application: $app, version: "4.3.2.1", title: "Beta notes", start: 0, end: 5},
    {application: $app, version: "4.3.2.1", title: "Alpha report", start: 5, end: 10},
    {application: $app, version: "4.3.2.1", title: "Beta notes", start: 10, end: 14}]')
  wait_until 30 rows_stored_at_least 5 || fail "the five records did not arrive within 30 s"
  sleep 4  # one more push interval: nothing may arrive twice
  taskkill_client
  check_rows "$account_key" "$expected" "$client_started" "Windows client" "$next_run_started"
  jq -e --arg computer "$computer_name" --arg user "$user_name" \
    'all(.[]; .computer_name == $computer and .os_username == $user)' "$work/rows.json" > /dev/null \
    || fail "rows without Wine's computer $computer_name and user $user_name: $(jq -c '[.[] | {computer_name, os_username}]' "$work/rows.json")"
  zone=$(wine reg query 'HKLM\System\CurrentControlSet\Control\TimeZoneInformation' /v TimeZoneKeyName 2>/dev/null \
    | tr -d '\r' | awk '/TimeZoneKeyName/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')
  control GET "accounts/$account_key" > "$work/account.json"
  jq -e --arg zone "$zone" '[.timezone_events[].timezone] | index($zone) != null' "$work/account.json" > /dev/null \
    || fail "the time zone $zone did not reach the service: $(jq -c .timezone_events "$work/account.json")"
  ;;
sign_in)
  # Not signed in; the workers push and pull only after an hour, so the exchanges below come
  # from the sign-in.
  prepare_windows_client "" "" '{"push_initial_interval": "01:00:00", "push_interval": "01:00:00",
    "pull_initial_interval": "01:00:00", "pull_interval": "01:00:00"}'
  sign_in_uri=$(control POST tokens "{\"account_key\": \"$account_key\", \"after_activation_path\": \"/\"}" | jq -r .uri)
  start_windows_client "$sign_in_uri"
  signed_in() { jq -e --arg account "$account_key" '.account_key == $account' "$client_config/zentlowd.json" > /dev/null 2>&1; }
  wait_until 30 signed_in || fail "the cold start with the sign-in link did not sign in"
  # The activation tells the service which machine this is, also before the first scan.
  control GET "accounts/$account_key" > "$work/account.json"
  jq -e --arg computer "$computer_name" --arg user "$user_name" '.devices | length == 1 and
    (.[0] | .computer_name == $computer and .os_username == $user and .brand != "" and .model != ""
      and .platform_version != "")' "$work/account.json" > /dev/null \
    || fail "the activation did not describe this machine: $(jq -c .devices "$work/account.json")"
  timeout 30 "$wine_binary" "$client" "zentlow://assistant/open" > "$work/second.out" 2>&1 \
    || fail "the second start with zentlow://assistant/open did not exit 0: $(cat "$work/second.out")"
  wait_until 10 in_log "Zentlow received URI message: zentlow://assistant/open" \
    || fail "the running client did not receive zentlow://assistant/open"
  kill -0 "$client_pid" 2>/dev/null || fail "the running client ended after the second start"
  taskkill_client
  ;;
session_end)
  prepare_windows_client "$account_key" "$data_key" '{"idle_time_start": 600}'
  open_test_windows --window "Alpha report"
  bring_to_front "Alpha report"
  start_windows_client
  sleep 4
  # The session ends as at logout: every program is asked, then told, and ended.
  wine wineboot --end-session > "$work/end-session.out" 2>&1
  wait_until 30 client_gone || fail "the client did not end with the session"
  in_log "  Gui Stopped" || fail "the client did not shut down in order when the session ended"
  [ "$(written_activity_lines)" -ge 1 ] || fail "the open record was not written when the session ended"
  client_pid=
  ;;
shell)
  # Alerts are pulled every few seconds; sounds are on, as a user who wants them sets it.
  prepare_windows_client "$account_key" "$data_key" '{"idle_time_start": 600, "ui_sounds_on": true,
    "debug_log_level": 74, "pull_initial_interval": "00:00:03", "pull_interval": "00:00:03"}'
  start_windows_client
  check_setup_panel_shown
  check_tray_icon_added
  choose_from_tray_menu "Open Troubleshooting"
  check_help_window_opened
  check_debug_log_sent
  close_help_window
  check_alert_balloon "Time to refocus! You drifted to other work." Distracted.wav
  choose_from_tray_menu "Quit Zentlow"
  check_client_quit
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "Windows client ($case)"
