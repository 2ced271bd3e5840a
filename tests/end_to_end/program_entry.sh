#!/usr/bin/env bash
# Starts the real client in an empty data folder and checks the start, the single-instance
# rule, the URI hand-over and the shutdown on SIGTERM through its debug log.
set -u
client="$1"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
# The client's internet check must not leave this machine.
export ZENTLOW_PROBE_URL="http://127.0.0.1:9/"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
config="$XDG_DATA_HOME/Zentlow.com"
log="$config/log/debug_log.txt"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wait_for_line() {  # text, seconds
  local deadline=$((SECONDS + $2))
  until grep -qF -- "$1" "$log" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

stop_client() {  # checks the exit code and that shutdown is quick
  kill -TERM "$pid"
  local start rc elapsed_ms
  start=$(date +%s%N)
  wait "$pid"; rc=$?
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$rc" -eq 0 ] || fail "client exited with $rc after SIGTERM"
  [ "$elapsed_ms" -lt 2000 ] || fail "shutdown took ${elapsed_ms} ms"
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

long_uri="zentlow://assistant/open?pad=$(printf 'x%.0s' $(seq 1 2100))"
"$client" "$long_uri"; rc=$?
[ "$rc" -eq 0 ] || fail "an over-long URI made the second instance exit with $rc"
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
