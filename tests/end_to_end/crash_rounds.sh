#!/usr/bin/env bash
# Kills the real client with SIGKILL at random moments while it records, writes activity files,
# uploads them and saves its settings (every second), and restarts it. After every kill the
# settings file must still hold the account and every activity file on disk must be whole;
# at the end every record that was on disk at a kill must be stored at the service, and no
# record twice. Records still in memory at a kill die with the process.
#   crash_rounds.sh CLIENT SERVICE [ROUNDS]   (15 rounds unless told; scripts/crash-rounds runs more)
set -u
client="$1" service="$2" rounds="${3:-15}"
source "$(dirname "$0")/service_session.sh"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
prepare_client "$account_key" "$data_key" \
  '{"push_initial_interval": "00:00:01", "push_interval": "00:00:01", "debug_log_level": 2}'
echo '{"steps": []}' > "$work/empty.json"
# Slow answers to uploads, so that kills also come while an upload waits for its answer.
inject_fault /collect '{"delay_ms": 800}'
on_disk="$work/on_disk.csv"  # every record seen in an activity file after a kill
: > "$on_disk"

scenario_of_round() {  # round: a new title every second, unique to the round
  jq -n --argjson round "$1" '{steps: [range(0; 60) | {at: ., foreground:
    {pid: 4120, process: "firefox.exe", path: "/usr/lib/firefox/firefox", version: "121.0.1.0",
     title: "round \($round) record \(.)"}}], end: 60}' > "$work/round.json"
}

# Takes note of the records in the activity files the kill left; a file that is not whole
# (a gzip stream cut short, a last line without its end) is a fault.
check_files_after_kill() {  # round
  local file text
  for file in "$client_config"/activities/*.zt[cg]; do
    [ -e "$file" ] || continue
    case "$file" in
    *.ztg) text=$(gzip -dc < "$file" 2>/dev/null) && [ -n "$text" ] \
             || { fail "round $1: $(basename "$file") is not a whole gzip stream ($(stat -c %s "$file") bytes)"; continue; } ;;
    *) text=$(cat "$file") ;;
    esac
    [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || [ "${file##*.}" = ztg ] \
      || fail "round $1: $(basename "$file") ends inside a line"
    printf '%s\n' "$text" | tr -d '\r' >> "$on_disk"
  done
}

for round in $(seq 1 "$rounds"); do
  scenario_of_round "$round"
  start_client "$client" "$work/round.json"
  # The moment of the kill: between 1 and 4 s after the start, when the first files are
  # written, uploaded and the settings saved.
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 1 + 3 * r / 32768 }')"
  kill -KILL "$client_pid"
  wait "$client_pid" 2>/dev/null
  client_pid=
  jq -e --arg key "$account_key" '.account_key == $key' "$client_config/zentlowd.json" > /dev/null \
    || fail "round $round: the settings file lost the account or does not parse"
  check_files_after_kill "$round"
done
echo "$rounds kill -9 rounds run; $(sort -u "$on_disk" | grep -c .) records were on disk at a kill"

# One more start uploads what the kills left.
start_client "$client" "$work/empty.json"
wait_until 30 client_is_up || fail "the client did not start after the last kill"
wait_until 60 no_files_waiting || fail "$(activity_files) activity files were never uploaded"
stop_client
leftovers=$(find "$client_config" -maxdepth 1 -name 'zentlowd.json.tmp-*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "$leftovers unfinished settings files are left behind"

stored_rows "$account_key" > "$work/rows.json"
python3 - "$work/rows.json" "$on_disk" <<'PY' || fail "the stored records differ from those on disk"
import csv, sys
rows = [(r["title"], r["start"], r["end"]) for r in __import__("json").load(open(sys.argv[1]))]
ok = True
for key in sorted({k for k in rows if rows.count(k) > 1}):
    print(f"stored {rows.count(key)} times: {key}"); ok = False
titles = [title for title, _, _ in rows]
for title in sorted({t for t in titles if titles.count(t) > 1}):
    print(f"one record stored as {titles.count(title)} rows: {title}"); ok = False
stored = set(rows)
on_disk = {(line[3], line[5], line[6]) for line in csv.reader(open(sys.argv[2])) if line}
for key in sorted(on_disk - stored):
    print(f"on disk at a kill but never stored: {key}"); ok = False
print(f"{len(rows)} rows stored, {len(on_disk)} of them seen on disk at a kill")
sys.exit(0 if ok else 1)
PY
finish "crash rounds ($rounds)"
