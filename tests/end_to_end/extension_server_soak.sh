#!/usr/bin/env bash
# A soak run of the client's extension server in real time: during a focus session, a real
# extension stays connected and must keep receiving block commands while a load program
# crowds the server past its connection limit with connections that say nothing, floods it,
# drops connections mid-handshake and mid-message and opens connections that never finish
# their handshake; every well-behaved extension that comes along meanwhile must be answered. The client's resident memory and
# open descriptors, sampled throughout, must not have grown.
#   extension_server_soak.sh CLIENT SERVICE EXTENSION LOAD SECONDS CSV_FILE
set -u
client="$1" service="$2" extension="$3" load="$4" seconds="$5" curve="$6"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/soak_curve.sh"
extension_pid=
load_pid=
trap 'stop_pid "$load_pid"; stop_pid "$extension_pid"; stop_sampling; session_cleanup' EXIT

# A browser with the extension and an editor take turns in front every five seconds; each time
# the browser comes to the front, its blocked address gets a block command. The extension
# reports its address every five seconds: the load's own reports end with their connections.
firefox='{"pid": 4120, "process": "firefox.exe", "title": "Today - News"}'
code='{"pid": 5301, "process": "code.exe", "title": "notes.txt - Code"}'
jq -n --argjson firefox "$firefox" --argjson code "$code" --argjson seconds "$seconds" '{
  steps: [range(0; $seconds + 120; 10) | ({at: ., foreground: $firefox}, {at: (. + 5), foreground: $code})]
}' > "$work/scenario.json"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
start_focus_session "$account_key" $((seconds + 3600)) '["news.example.com"]'
# Level 2|256: errors and the server (its port); the load's messages are not logged one by one.
prepare_client "$account_key" "$data_key" '{"debug_log_level": 258}'
start_client "$client" "$work/scenario.json"
wait_for_extension_port || finish "extension server soak"

"$extension" --port "$extension_port" --account-key "$account_key" --url "https://news.example.com/today" \
  --every 5 --seconds $((seconds + 120)) > "$work/extension.out" 2> "$work/extension.err" < /dev/null &
extension_pid=$!
wait_until 10 grep -qs '"valid":true' "$work/extension.out" || fail "the extension's hello was not accepted"
block_commands() { grep -c '"message_id":3' "$work/extension.out"; }
more_block_commands_than() { [ "$(block_commands)" -gt "$1" ]; }
wait_until 30 more_block_commands_than 0 || fail "no block command reached the extension before the load"

fds_before=$(fds_of "$client_pid")
start_sampling "$client_pid" "$curve" 2
"$load" --port "$extension_port" --account-key "$account_key" --seconds "$seconds" > "$work/load.out" 2>&1 &
load_pid=$!

# In each quarter of the run, block commands must keep reaching the real extension.
quarter=$(( (seconds + 3) / 4 ))
for part in 1 2 3 4; do
  before=$(block_commands)
  sleep "$quarter"
  more_block_commands_than "$before" || fail "no block command reached the extension in quarter $part of the load"
done
wait "$load_pid"; load_rc=$?
load_pid=
tail -n 1 "$work/load.out"
[ "$load_rc" -eq 0 ] || { fail "the server failed the load (exit code $load_rc)"; cat "$work/load.out"; }
kill -0 "$extension_pid" 2>/dev/null || fail "the real extension's connection ended during the load"
before=$(block_commands)
wait_until 30 more_block_commands_than "$before" || fail "no block command reached the extension after the load"
stop_sampling
# Two to spare for the client's own connections to the service, which come and go.
settled() { [ "$(fds_of "$client_pid")" -le $((fds_before + 2)) ]; }
wait_until 30 settled || fail "the client holds $(fds_of "$client_pid") descriptors after the load, $fds_before before"
echo "extension server: $fds_before descriptors before the load, $(fds_of "$client_pid") after"
stop_client
check_flat "$curve" "extension server" "$client" rss
finish "extension server soak ($seconds s)"
