#!/usr/bin/env bash
# Starts the real client in an empty data folder and checks the start, the single-instance
# rule (it follows the data folder), the URI hand-over, and the shutdown on SIGTERM and on the
# other signals that end a process, through its debug log, its activity files and /dev/shm.
set -u
client="$1"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/own_client_folders.sh"
use_own_client_folders "$work"
config="$XDG_DATA_HOME/Zentlow.com"
log="$config/log/debug_log.txt"
source "$(dirname "$0")/boot_clock.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wait_for_line() {  # text, seconds
  local deadline=$(($(seconds_since_boot) + $2))
  until grep -qF -- "$1" "$log" 2>/dev/null; do
    [ "$(seconds_since_boot)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

stop_client() {  # [signal]: checks the exit code and that shutdown is quick
  local signal="${1:-TERM}" start rc elapsed_ms
  kill -"$signal" "$pid"
  start=$(milliseconds_since_boot)
  wait "$pid"; rc=$?
  elapsed_ms=$(( $(milliseconds_since_boot) - start ))
  [ "$rc" -eq 0 ] || fail "client exited with $rc after SIG$signal"
  [ "$elapsed_ms" -lt 2000 ] || fail "shutdown after SIG$signal took ${elapsed_ms} ms"
}

uri_slot_of() {  # pid: the shared-memory URI slot the process holds open
  local fd
  for fd in /proc/"$1"/fd/*; do
    readlink "$fd"
  done 2>/dev/null | grep -m1 -E '^/dev/shm/zentlow-[0-9]+-.+-ZentFile$'
}

received_count() {  # text after "Zentlow received URI message: "
  grep -cF -- "Zentlow received URI message: $1" "$log"
}

expect_in_order() {  # lines...: each must follow the previous one in the log
  local line=0 found text
  for text in "$@"; do
    found=$(tail -n +"$((line + 1))" "$log" | grep -nF -m1 -- "$text" | cut -d: -f1)
    if [ -z "$found" ]; then fail "missing in order: $text"; continue; fi
    line=$((line + found))
  done
}

# First start in an empty data folder.
"$client" & pid=$!
wait_for_line "  Gui Started" 10 || fail "the client did not start"

"$client"; rc=$?
[ "$rc" -eq 0 ] || fail "second instance exited with $rc"
grep -qF "Zentlow is already running, exiting." "$log" || fail "second instance did not log that one is running"

"$client" zentlow://assistant/open; rc=$?
[ "$rc" -eq 0 ] || fail "URI hand-off exited with $rc"
wait_for_line "Zentlow received URI message: zentlow://assistant/open" 3 || fail "the running instance did not receive the URI"

# The data folder decides, whatever the runtime folder or the spelling of the folder's path:
# these launches meet the running client, refuse to run beside it and hand their URIs to it.
# (A launch that ran beside it would be ended by timeout, 124.)
mkdir -m 700 "$work/other-run"
ln -s "$work/data" "$work/data-link"
case_number=0
for environment in "XDG_RUNTIME_DIR=$work/other-run" "-u XDG_RUNTIME_DIR" "XDG_DATA_HOME=$work/data-link"; do
  case_number=$((case_number + 1))
  already_running=$(grep -cF "Zentlow is already running, exiting." "$log")
  # shellcheck disable=SC2086  # "-u NAME" is two arguments
  env $environment timeout 10 "$client"; rc=$?
  [ "$rc" -eq 0 ] || fail "a launch with env $environment exited with $rc"
  [ "$(grep -cF "Zentlow is already running, exiting." "$log")" -eq "$((already_running + 1))" ] \
    || fail "a launch with env $environment did not see the running client"
  # shellcheck disable=SC2086
  env $environment timeout 10 "$client" "zentlow://assistant/open?case=$case_number"; rc=$?
  [ "$rc" -eq 0 ] || fail "the hand-off with env $environment exited with $rc"
  wait_for_line "Zentlow received URI message: zentlow://assistant/open?case=$case_number" 3 \
    || fail "the running client did not receive the URI of the launch with env $environment"
done

# Twenty launches at once: each launcher exits 0 and each URI arrives.
burst_pids=()
for i in $(seq 1 20); do
  timeout 20 "$client" "zentlow://assistant/open?burst=$i" 2> "$work/burst-$i.err" & burst_pids+=($!)
done
for i in "${!burst_pids[@]}"; do
  wait "${burst_pids[$i]}"; rc=$?
  [ "$rc" -eq 0 ] || fail "launch $((i + 1)) of twenty at once exited with $rc: $(cat "$work/burst-$((i + 1)).err")"
done
burst_arrived() { [ "$(received_count "zentlow://assistant/open?burst=")" -eq 20 ]; }
for _ in $(seq 1 30); do burst_arrived && break; sleep 0.1; done
burst_arrived || fail "of twenty launches at once, $(received_count "zentlow://assistant/open?burst=") URIs arrived"

# An over-long URI does not fit the slot: the launch says so and fails.
long_uri="zentlow://assistant/open?pad=$(printf 'x%.0s' $(seq 1 2100))"
"$client" "$long_uri" 2> "$work/long.err"; rc=$?
[ "$rc" -ne 0 ] || fail "an over-long URI was dropped, yet the launch exited with 0"
grep -qE '^zentlow: .*bytes long' "$work/long.err" || fail "an over-long URI gave no message: $(cat "$work/long.err")"
grep -qF "bytes), dropped." "$log" || fail "an over-long URI was not refused"

sleep 1.2
grep -qF "Zentlow received URI message: zentlow://assistant/open?pad=" "$log" && fail "an over-long URI reached the running instance"
stop_client

# The running instance's lines, in order (the other processes' lines interleave).
expect_in_order \
  "[  pass  ] dynamic_structure_test" \
  "[  pass  ] time_from_string_test" \
  "[  pass  ] time_to_string_test" \
  "[  pass  ] invalid_time_test" \
  "[  pass  ] time_math_test" \
  "***** Attempting to start Zentlow v3.4.0.9*****" \
  "***** Starting Zentlow *****" \
  "Temp Path: " \
  "Config Path: $config" \
  "  Gui Started" \
  "  Gui Stopped" \
  "***** Exiting Zentlow *****"

python3 - "$config/zentlowd.json" <<'PY' || fail "zentlowd.json is not the valid default settings"
import json, sys
settings = json.load(open(sys.argv[1]))
assert settings["scan_interval"] == "00:00:01", settings["scan_interval"]
assert settings["push_interval"] == "00:03:00"
assert settings["idle_time_start"] == 300
assert settings["debug_log_level"] == 2
assert settings["logging_enabled"] is True
assert "ssl_enabled" not in settings
PY

# Second start with the workers' level enabled: their lines appear between start and exit.
python3 - "$config/zentlowd.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["debug_log_level"] = 10
json.dump(settings, open(sys.argv[1], "w"))
PY
: > "$log"
"$client" & pid=$!
wait_for_line "  Puller Started" 10 || fail "the workers did not start"
sleep 1
stop_client
# The three workers start and stop side by side, so only their place between the banners is fixed.
for worker in "[daemon:continuous_scanning] Thread" "[daemon::continuous_pushing] Thread" "[daemon:continuous_pulling] Thread"; do
  expect_in_order "  Gui Started" "$worker starting " "  Gui Stopped" "***** Exiting Zentlow *****"
done
for stopping in "[daemon::continuous_scanning] Thread stopping " "[daemon:continuous_pushing] Thread stopping " \
                "[daemon::continuous_pulling] Thread stopping "; do
  expect_in_order "  Gui Stopped" "$stopping" "***** Exiting Zentlow *****"
done

# The other signals that end a process by default (the terminal closing, SIGUSR2) end
# the client the same way: it writes the record open at that moment and removes its URI slot.
# A broken pipe does not end it. Signed in (with keys no service knows), so that it records.
python3 - "$config/zentlowd.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["account_key"], settings["data_key"] = "signal-test-account", "signal-test-data"
json.dump(settings, open(sys.argv[1], "w"))
PY
for signal in HUP USR2; do
  title="Notes before SIG$signal"
  jq -n --arg title "$title" \
    '{steps: [{at: 0, foreground: {pid: 4120, process: "editor", path: "/usr/bin/editor", title: $title}}]}' \
    > "$work/scenario.json"
  : > "$log"
  "$client" --simulate "$work/scenario.json" & pid=$!
  wait_for_line "  Gui Started" 10 || fail "the client did not start before SIG$signal"
  slot=$(uri_slot_of "$pid")
  [ -n "$slot" ] || fail "the client holds no URI slot before SIG$signal"
  kill -PIPE "$pid"
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "SIGPIPE ended the client"
  # SIGUSR1 belongs to the Assistant window's web engine and must not end the client.
  kill -USR1 "$pid"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "SIGUSR1 ended the client"
  stop_client "$signal"
  [ -n "$slot" ] && [ -e "$slot" ] && fail "SIG$signal left the URI slot $slot behind"
  cat "$config"/activities/*.zt? 2>/dev/null | zcat -f | grep -qF "$title" \
    || fail "the record open at SIG$signal was not written"
done

# A data folder that cannot be created: no log, no settings file, but no crash or hang either.
echo "not a folder" > "$work/blocked"
XDG_DATA_HOME="$work/blocked" "$client" & pid=$!
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the client did not survive an unusable data folder"
stop_client

if [ "$failures" -ne 0 ]; then
  echo "--- debug log"; cat "$log"
  exit 1
fi
echo "program entry end to end: all checks passed"
