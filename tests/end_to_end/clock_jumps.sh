#!/usr/bin/env bash
# Steps the real client's wall clock forward and back, and stops it for a suspend-like gap
# while its wall clock moves on, as after a machine's sleep. libfaketime moves the wall clock
# of the client alone (its monotonic clock and the machine's clock stay as they are). Checks
# that every record is stored once, none with a negative or a giant length, and none lost.
#   clock_jumps.sh CLIENT SERVICE
set -u
client="$1" service="$2"
source "$(dirname "$0")/service_session.sh"

faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[ -e "$faketime_library" ] || { echo "no $faketime_library: scripts/setup installs libfaketime"; exit 1; }

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
prepare_client "$account_key" "$data_key"

# A new title every 3 s for as long as the run needs.
jq -n '{steps: [range(0; 60) | {at: (. * 3), foreground:
  {pid: 4120, process: "firefox.exe", path: "/usr/lib/firefox/firefox", version: "121.0.1.0",
   title: "page \(.)"}}], end: 180}' > "$work/pages.json"
echo '{"steps": []}' > "$work/empty.json"

# The client's wall clock runs this many seconds ahead of the machine's ("+0" at first); the
# client reads the file again at least once a second.
offset_file="$work/clock_offset"
echo "+0" > "$offset_file"
set_offset() { echo "$1" > "$offset_file"; }
skews_seen() { cat "$client_config/log/debug_log.txt" 2>/dev/null | grep -cF "[scanner:scan] System clock skewed"; }
skews_reach() { [ "$(skews_seen)" -ge "$1" ]; }
LD_PRELOAD="$faketime_library" FAKETIME_TIMESTAMP_FILE="$offset_file" FAKETIME_CACHE_DURATION=1 \
  FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
  start_client "$client" "$work/pages.json"
run_started=$(seconds_since_boot)

# The first scan counts as a skew (there was no scan before); each jump makes one more.
wait_until 30 skews_reach 1 || fail "the client never scanned"
rows_grow() { [ "$(stored_rows "$account_key" | jq length)" -gt "$1" ]; }
# One step of the clock: the client must see it, and the record it completed then must arrive.
step_clock() {  # what to do, what it is called
  local seen rows
  seen=$(skews_seen)
  rows=$(stored_rows "$account_key" | jq length)
  "$1"
  wait_until 30 skews_reach "$((seen + 1))" || fail "the client did not see its clock: $2"
  wait_until 30 rows_grow "$rows" || fail "no record arrived after its clock: $2"
}
two_hours_on() { set_offset "+7200"; }
one_hour_back() { set_offset "+3600"; }
behind_the_machine() { set_offset "-600"; }
# Suspend-like: the process stands still while its wall clock moves on by three hours.
suspended() { kill -STOP "$client_pid"; set_offset "+10200"; kill -CONT "$client_pid"; }
step_clock two_hours_on "two hours on"
step_clock one_hour_back "one hour back"
step_clock behind_the_machine "ten minutes behind the machine"
step_clock suspended "a three-hour gap while stopped"
last_title_at=$(($(seconds_since_boot) - run_started))
stop_client
LD_PRELOAD= start_client "$client" "$work/empty.json"
wait_until 30 client_is_up || fail "the client did not start again"
wait_until 40 no_files_waiting || fail "the records written at shutdown were never uploaded"
stop_client
run_length=$(($(seconds_since_boot) - run_started + 5))

stored_rows "$account_key" > "$work/rows.json"
python3 - "$work/rows.json" "$run_length" "$((last_title_at / 3))" <<'PY' || fail "the stored records are wrong"
import json, sys, time
rows = json.load(open(sys.argv[1]))
longest, last_page = float(sys.argv[2]), int(sys.argv[3])
ok = True
def report(message):
    global ok
    ok = False
    print(message)
seconds = lambda text: time.mktime(time.strptime(text, "%Y-%m-%d %H:%M:%S"))
keys = [(r["title"], r["start"], r["end"]) for r in rows]
for key in {k for k in keys if keys.count(k) > 1}:
    report(f"stored {keys.count(key)} times: {key}")
for row in rows:
    length = seconds(row["end"]) - seconds(row["start"])
    if length < 0 or row["duration_seconds"] < 0:
        report(f"negative length: {row}")
    if length > longest or row["duration_seconds"] > longest:
        report(f"longer than the whole run ({longest:.0f} s): {row}")
# A page shown for a whole scan interval before the last jump is recorded (split at a jump
# perhaps, but not lost).
titles = {row["title"] for row in rows}
for page in range(0, last_page):
    if f"page {page}" not in titles:
        report(f"page {page} was never stored")
print(f"{len(rows)} rows stored")
sys.exit(0 if ok else 1)
PY
finish "clock jumps"
