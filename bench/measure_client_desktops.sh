#!/usr/bin/env bash
# Runs two signed-in clients side by side for the same time, one on a real X11 desktop (its own
# Xvfb and openbox, with xdotool bringing another window to the front every few seconds) and one
# on the simulated desktop switching windows as often, both uploading to the local service, and
# reports each one's CPU time and peak resident memory.
#   bench/measure_client_desktops.sh CLIENT SERVICE X11_TEST_WINDOW [SECONDS [SWITCH_SECONDS]]
set -u
client="$1" service="$2"
export ZENTLOW_X11_TEST_WINDOW="$3"
seconds="${4:-300}" every="${5:-4}"
here="$(dirname "$0")"
source "$here/process_usage.sh"
source "$here/../tests/end_to_end/service_session.sh"
source "$here/../tests/end_to_end/x11_display.sh"
simulated_pid=
x11_client_pid=
trap 'stop_pid "$x11_client_pid"; stop_pid "$simulated_pid"; stop_x11_display; session_cleanup' EXIT

start_service "$service"
read -r account_key data_key < <(seed_account bench@example.test)

settings_for() {  # data folder: the client signed in, everything else at its defaults
  mkdir -p "$1/Zentlow.com"
  jq -n --arg host "127.0.0.1:$port" --arg account "$account_key" --arg data "$data_key" \
    '{url: $host, api_url: $host, account_key: $account, data_key: $data, first_time_running: false,
      check_updates: false}' > "$1/Zentlow.com/zentlowd.json"
}
run_client() {  # name, arguments...: the client in a data and runtime folder of its own
  local name="$1"
  shift
  settings_for "$work/$name"
  mkdir -p "$work/$name-run" && chmod 700 "$work/$name-run"
  XDG_DATA_HOME="$work/$name" XDG_RUNTIME_DIR="$work/$name-run" ZENTLOW_CA_FILE="$ca" \
    ZENTLOW_PROBE_URL="http://127.0.0.1:9/" "$client" "$@" > "$work/$name.out" 2>&1 &
}

# The simulated desktop: three windows taking turns, one every few seconds.
jq -n --argjson every "$every" --argjson seconds "$seconds" '{steps: [range(0; $seconds; $every) as $at |
  {at: $at, foreground: {pid: (4000 + ($at / $every) % 3), process: "editor", path: "/usr/bin/editor",
                         title: "file \(($at / $every) % 3)"}}], end: $seconds}' > "$work/scenario.json"

start_x11_display "$work/x11" || exit 1
for name in one two three; do open_x11_window "$name" "window $name" || exit 1; done
windows=("$window_id_one" "$window_id_two" "$window_id_three")

run_client simulated --simulate "$work/scenario.json"; simulated_pid=$!
DISPLAY="$x11_display" run_client x11; x11_client_pid=$!
started=$(seconds_since_boot)
turn=0
while [ $(($(seconds_since_boot) - started)) -lt "$seconds" ]; do
  sleep "$every"
  activate_x11_window "${windows[$((turn % 3))]}" > /dev/null 2>&1
  turn=$((turn + 1))
done
elapsed=$(($(seconds_since_boot) - started))

echo "$turn window switches on X11 in $elapsed s"
process_usage "$x11_client_pid" "$elapsed" "X11 desktop"
process_usage "$simulated_pid" "$elapsed" "simulated desktop"
echo "rows stored: $(stored_rows "$account_key" | jq length)"
