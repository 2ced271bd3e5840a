#!/usr/bin/env bash
# The real client with its Assistant window on a desktop of the script's own: the window
# appears, and SIGTERM and SIGINT end the client cleanly while GTK's and WebKit's threads run.
# Without a display the client runs on the console UI and says so once on stderr.
set -u
client="$1"
work=$(mktemp -d)
pid=
source "$(dirname "$0")/boot_clock.sh"
source "$(dirname "$0")/x11_display.sh"
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_x11_display; rm -rf "$work"' EXIT
source "$(dirname "$0")/own_client_folders.sh"
use_own_client_folders "$work"
log="$XDG_DATA_HOME/Zentlow.com/log/debug_log.txt"
unset DISPLAY WAYLAND_DISPLAY
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stops_cleanly() {  # signal, what
  kill -"$1" "$pid"
  wait "$pid"
  local rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "$2: exit code $rc after SIG$1"
  [ "$(grep -c 'Gui Stopped' "$log")" -eq "$3" ] || fail "$2: the shutdown did not run after SIG$1"
}

# No display: the console UI, announced once.
"$client" 2> "$work/stderr" &
pid=$!
wait_until 30 grep -qF "Gui Started" "$log" || fail "no display: the client did not start"
stops_cleanly TERM "no display" 1
[ "$(grep -c 'no display could be opened' "$work/stderr")" -eq 1 ] || fail "no display: stderr was: $(cat "$work/stderr")"

start_x11_display "$work/x11" || exit 1
# A session bus of the display's own: the client asks it for the accessibility bus, whose
# launcher ends with it; without one, buses autolaunched for the display outlive the test.
DISPLAY="$x11_display" dbus-daemon --session --nofork --nopidfile --print-address=1 > "$work/bus" 2>/dev/null &
x11_other_pids+=($!)
wait_until 10 grep -qs . "$work/bus" || { echo "FAIL: the session bus did not start"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
stops=1
for signal in TERM INT; do
  DISPLAY="$x11_display" "$client" 2> "$work/stderr" &
  pid=$!
  wait_until 60 x11 xdotool search --name "Zentlow Assistant" > /dev/null || fail "SIG$signal: no Assistant window"
  wait_until 30 grep -qF "Gui Started" "$log" || fail "SIG$signal: the client did not start"
  stops=$((stops + 1))
  stops_cleanly "$signal" "window" "$stops"
  grep -q 'no display' "$work/stderr" && fail "SIG$signal: fell back to the console UI"
done

[ "$failures" -eq 0 ] && echo "assistant window: every check held"
[ "$failures" -eq 0 ]
