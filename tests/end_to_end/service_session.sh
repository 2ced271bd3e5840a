# Shared by the end-to-end tests that run the real client against the real local service:
# starting and seeding the service, writing the client's settings, running and stopping the
# client, and reading back what the service stored. Source it; it sets an EXIT trap that stops
# every process it started, by id.

work=$(mktemp -d)
session_args=("$@")
service_pid=
client_pid=
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "${BASH_SOURCE[0]}")/boot_clock.sh"
wall_clock_at_start=$(date +%s.%N)
boot_clock_at_start=$(cut -d' ' -f1 /proc/uptime)
clock_step() {  # how far the wall clock moved against the time since boot since this run began
  awk -v wall="$(date +%s.%N)" -v boot="$(cut -d' ' -f1 /proc/uptime)" \
    -v wall0="$wall_clock_at_start" -v boot0="$boot_clock_at_start" \
    'BEGIN { step = (wall - wall0) - (boot - boot0); printf "%.1f\n", step < 0 ? -step : step }'
}

stop_pid() {  # pid: SIGTERM, then waits at most 5 s before SIGKILL
  local pid="$1" deadline=$(($(seconds_since_boot) + 5))
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$(seconds_since_boot)" -ge "$deadline" ]; then kill -KILL "$pid" 2>/dev/null; break; fi
    sleep 0.1
  done
  wait "$pid" 2>/dev/null
}
session_cleanup() {
  stop_pid "$client_pid"
  stop_pid "$service_pid"
  rm -rf "$work"
}
trap session_cleanup EXIT

start_service() {  # binary
  "$1" serve --data "$work/service" --port 0 > "$work/service.out" 2> "$work/service.log" &
  service_pid=$!
  wait_until 10 grep -qs '^control-token:' "$work/service.out" || { echo "the service did not start"; cat "$work/service.log"; exit 1; }
  port=$(awk '/^port:/ { print $2 }' "$work/service.out")
  ca=$(awk '/^ca:/ { print $2 }' "$work/service.out")
  token=$(awk '/^control-token:/ { print $2 }' "$work/service.out")
}

control() {  # method, path, [body]: the service's control interface; fails on an HTTP error
  curl -sS --fail --cacert "$ca" -H "X-Control-Token: $token" -X "$1" ${3:+-d "$3"} \
    "https://127.0.0.1:$port/control/$2"
}

seed_account() {  # email: prints "ACCOUNT_KEY DATA_KEY"
  control POST accounts "{\"email\": \"$1\"}" | jq -r '.account_key + " " + .data_key'
}

stored_rows() {  # account key: the service's stored activity rows as a JSON array
  local page="activities?account_key=$1" reply
  while [ -n "$page" ]; do  # the listing comes in pages, each naming the next
    reply=$(control GET "$page") || break
    jq -c '.activities[]' <<<"$reply"
    page=$(jq -r '.next // "" | ltrimstr("/control/")' <<<"$reply")
  done | jq -s -c .
}

row_count_is() {  # account key, count
  [ "$(stored_rows "$1" | jq length)" -eq "$2" ]
}

# A focus session from now on that blocks applications and sites, with the given block list.
start_focus_session() {  # account key, seconds, block list (JSON array of names)
  local now
  now=$(date +%s)
  control PUT global_state "{\"account_key\": \"$1\", \"global_state\": {\"state_type\": 2,
    \"start_time_epoch\": $now, \"expiration\": $((now + $2)), \"block_apps_sites\": true}}" > /dev/null
  control PUT block_list "{\"account_key\": \"$1\", \"blocking_enabled\": true, \"block_apps\": true,
    \"block_list\": $3, \"extended_domain_list\": []}" > /dev/null
}

# The client's folders and settings: pushes every few seconds, idle after idle_time_start.
# Extra settings (a jq object) are merged in, e.g. the mirrored accounts.
prepare_client() {  # account key, data key, [extra settings]; client_data_home moves the data folder
  export XDG_DATA_HOME="${client_data_home:-$work/client}" XDG_RUNTIME_DIR="$work/run"
  export ZENTLOW_CA_FILE="$ca"
  # The client's internet check must not leave this machine.
  export ZENTLOW_PROBE_URL="http://127.0.0.1:9/"
  client_config="$XDG_DATA_HOME/Zentlow.com"
  mkdir -p "$client_config" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  jq -n --arg host "127.0.0.1:$port" --arg account "$1" --arg data "$2" --argjson extra "${3:-{\}}" '{
    url: $host, api_url: $host, account_key: $account, data_key: $data, first_time_running: false,
    push_initial_interval: "00:00:03", push_interval: "00:00:03",
    pull_initial_interval: "00:00:30", pull_interval: "00:00:30",
    idle_time_start: 3, check_updates: false, debug_log_level: 10
  } + $extra' > "$client_config/zentlowd.json"
}

start_client() {  # binary, [scenario file]: sets client_started (epoch seconds, fractional)
  client_started=$(date +%s.%N)
  client_log_start=$(($(cat "$client_config/log/debug_log.txt" 2>/dev/null | wc -l) + 1))
  "$1" ${2:+--simulate "$2"} > "$work/client.out" 2>&1 &
  client_pid=$!
}

stop_client() {  # the client must leave on SIGTERM with exit code 0
  local rc
  kill -TERM "$client_pid"
  wait "$client_pid"; rc=$?
  client_pid=
  [ "$rc" -eq 0 ] || fail "the client exited with $rc after SIGTERM"
}

# The client's debug log must include level 256 (the service) for the line this reads.
wait_for_extension_port() {  # sets extension_port once the client's extension server listens
  local debug_log="$client_config/log/debug_log.txt"
  wait_until 10 grep -qs 'Connected on port: ' "$debug_log" || { fail "the extension server did not start"; return 1; }
  extension_port=$(grep -o 'Connected on port: [0-9]*' "$debug_log" | head -n 1 | awk '{ print $4 }')
}

activity_files() {  # how many activity files wait in the client's folder
  find "$client_config/activities" -maxdepth 1 -type f \( -name '*.ztc' -o -name '*.ztg' \) 2>/dev/null | wc -l
}
files_waiting() { [ "$(activity_files)" -ge "$1" ]; }
no_files_waiting() { [ "$(activity_files)" -eq 0 ]; }

requests_on() {  # path: how many requests the service answered on it (it logs "METHOD PATH STATUS")
  grep -c " $1 " "$work/service.log"
}
requests_reach() { [ "$(requests_on "$1")" -ge "$2" ]; }  # path, count

inject_fault() {  # path, fault (a JSON object without its path), [count]
  control POST faults "$(jq -c --arg path "$1" --argjson count "${3:-null}" \
    '. + {path: $path} + (if $count then {count: $count} else {} end)' <<<"$2")" > /dev/null
}

client_runs() { [ -n "$client_pid" ] && kill -0 "$client_pid" 2>/dev/null; }
client_logged() { grep -qF -- "$1" "$client_config/log/debug_log.txt" 2>/dev/null; }  # text
# A process killed before its first line dies with the signal: a test that stops the client
# soon after its start waits for this first.
client_is_up() { tail -n "+$client_log_start" "$client_config/log/debug_log.txt" 2>/dev/null | grep -qF "Gui Started"; }

# Compares an account's stored rows with the expected records, each of them exactly once.
# Expected: JSON array of {application, version, title, start, end} with start and end in
# seconds after the given start (a record without a version matches any; a null start, for a
# record open before the run's clock started, matches any start; an extended_info, when given,
# must match); stored times are the local-time texts the client sent, within row_slack seconds
# (2 unless set). With a last argument, rows that start at or after that time (epoch seconds)
# are a later run's and left out.
check_rows() {  # account key, expected JSON, start (epoch seconds), label, [later run's start]
  stored_rows "$1" > "$work/rows.json"
  python3 - "$work/rows.json" "$2" "$3" "$4" "${row_slack:-2}" "${5:-}" <<'PY' || fail "$4: the stored rows differ from the expected ones"
import json, sys, time
rows = json.load(open(sys.argv[1]))
expected = json.loads(sys.argv[2])
started = float(sys.argv[3])
label = sys.argv[4]
slack = float(sys.argv[5])  # the scanner samples every second; start-up adds a little more

def seconds(text):
    return time.mktime(time.strptime(text, "%Y-%m-%d %H:%M:%S")) - started

if sys.argv[6]:
    rows = [r for r in rows if seconds(r["start"]) + started < float(sys.argv[6])]

ok = True
def report(message):
    global ok
    ok = False
    print(f"{label}: {message}")

keys = [(r["application"], r["title"], r["start"], r["end"]) for r in rows]
for key in {k for k in keys if keys.count(k) > 1}:
    report(f"stored {keys.count(key)} times: {key}")
rows = sorted(rows, key=lambda r: r["start"])
if len(rows) != len(expected):
    report(f"{len(rows)} rows stored, {len(expected)} expected")
for row, want in zip(rows, expected):
    for member in ("application", "version", "title", "extended_info"):
        if member in want and row[member] != want[member]:
            report(f"{member} {row[member]!r}, expected {want[member]!r} (row {row})")
    for member in ("start", "end"):
        at = seconds(row[member])
        if want[member] is not None and abs(at - want[member]) > slack:
            report(f"{member} at {at:.1f} s, expected {want[member]} s (row {row})")
    if want["start"] is not None and abs(row["duration_seconds"] - (want["end"] - want["start"])) > slack:
        report(f"duration {row['duration_seconds']} s, expected {want['end'] - want['start']} s (row {row})")
if not ok:
    print(json.dumps(rows, indent=1))
sys.exit(0 if ok else 1)
PY
}

# Prints the logs on failure; the exit code is the verdict. The checks compare wall-clock times
# the client recorded, so a run during which the system clock was stepped proves nothing either
# way: it is run once more (the client itself closes its record at such a step, as it should).
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "--- client debug log"; cat "$client_config/log/debug_log.txt" 2>/dev/null | tail -n 200
    echo "--- service log"; tail -n 100 "$work/service.log"
    local step
    step=$(clock_step)
    if awk -v step="$step" 'BEGIN { exit !(step > 2) }' && [ -z "${ZENTLOW_RUN_AFTER_CLOCK_STEP:-}" ]; then
      echo "--- the system clock was stepped by $step s during this run; running it once more"
      session_cleanup
      trap - EXIT
      ZENTLOW_RUN_AFTER_CLOCK_STEP=1 exec "$0" "${session_args[@]}"
    fi
    exit 1
  fi
  echo "$1: all checks passed"
  exit 0
}
