#!/usr/bin/env bash
# A soak run of the real client on a busy simulated desktop whose clock runs faster than the
# real one, against the real local service: hours of application and title switches, away
# periods and browser addresses, uploaded every five simulated minutes. At the end the
# service's rows must be the scenario's records, each exactly once, and the client's resident
# memory and open descriptors, sampled throughout, must not have grown.
#   simulated_day_soak.sh CLIENT SERVICE HOURS TIME_SCALE CSV_FILE
set -u
client="$1" service="$2" hours="$3" scale="$4" curve="$5"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/soak_curve.sh"
trap 'stop_sampling; session_cleanup' EXIT

idle_time_start=300
# Times in the rows are compared in simulated seconds: a scan or a thread that is late by a
# fraction of a real second is late by that many times the scale.
row_slack=$(awk -v scale="$scale" 'BEGIN { print (scale / 4 > 2 ? scale / 4 : 2) }')

# The scenario and the records it makes, from a fixed seed: switches every half a minute to three minutes
# between editors, chat and browsers (whose address bar is read through accessibility), title
# changes, short breaks that end nothing and long ones that end the record (it ends where the
# break began and a new one starts when input resumes). The last step is a break that never ends.
python3 - "$hours" "$scale" "$idle_time_start" "$work/scenario.json" "$work/expected.json" <<'PY'
import json, random, sys
hours, scale, idle_start = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
random.seed(20261213)
def browser(pid, process, site):
    address = f"https://{site}.example.org/page/{random.randint(1, 999)}"
    title = f"{site.title()} page - {process}"
    tree = {"role": 9, "name": title, "children": [{"role": 22, "children": [
        {"role": 42, "state": 1048576, "value": address, "name": "Address and search bar"}]}]}
    return {"pid": pid, "process": process, "title": title, "accessibility": tree}, address
def plain(pid, process, title):
    return {"pid": pid, "process": process, "title": title}, ""
editors = [(5301, "code.exe"), (5302, "gedit")]
chats = [(6002, "slack"), (6003, "thunderbird")]
sites = ["news", "docs", "shop", "wiki", "mail", "video"]
def random_window():
    kind = random.random()
    if kind < 0.4:
        pid, process = random.choice(editors)
        return plain(pid, process, f"file{random.randint(1, 999)}.cpp - {process}")
    if kind < 0.65:
        pid, process = random.choice(chats)
        return plain(pid, process, f"channel {random.randint(1, 99)}")
    return browser(7001, "safari.exe", random.choice(sites))

steps, records = [], []
def open_record(window, address, at):
    records.append({"application": window["process"].removesuffix(".exe"), "title": window["title"],
                    "extended_info": address, "start": at, "end": None})
def close_record(at):
    records[-1]["end"] = at

end = hours * 3600
t = 0
window, address = random_window()
steps.append({"at": t, "foreground": window})
# The first record starts with the client's first scan: its start-up, however short in real
# time, is scale times longer on the simulated clock.
open_record(window, address, None)
while True:
    t += random.randint(30, 180)
    if t >= end:
        break
    kind = random.random()
    if kind < 0.65:
        new_window, new_address = random_window()
        if (new_window["pid"], new_window["title"]) == (window["pid"], window["title"]):
            continue
        window, address = new_window, new_address
        steps.append({"at": t, "foreground": window})
        close_record(t)
        open_record(window, address, t)
    elif kind < 0.8 and "accessibility" not in window:
        window = dict(window, title=window["title"] + " (edited)")
        steps.append({"at": t, "title": window["title"]})
        close_record(t)
        open_record(window, address, t)
    elif kind < 0.93:
        steps.append({"at": t, "away": random.randint(30, idle_start - 60)})
    else:
        away = random.randint(idle_start + 120, 1200)
        steps.append({"at": t, "away": away})
        close_record(t)
        t += away
        open_record(window, address, t)
steps.append({"at": t, "away": 10 ** 6})
close_record(t)
json.dump({"steps": steps, "end": t + idle_start + 600, "time_scale": scale}, open(sys.argv[4], "w"))
json.dump(records, open(sys.argv[5], "w"))
print(f"scenario: {len(steps)} steps over {t / 3600:.1f} simulated hours, {len(records)} records")
PY
expected=$(cat "$work/expected.json")
expected_count=$(jq length <<<"$expected")

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
prepare_client "$account_key" "$data_key" "$(jq -n --argjson idle "$idle_time_start" '{
  push_initial_interval: "00:05:00", push_interval: "00:05:00",
  pull_initial_interval: "00:30:00", pull_interval: "00:30:00",
  idle_time_start: $idle, full_urls_enabled: true, debug_log_level: 2}')"
start_client "$client" "$work/scenario.json"
start_sampling "$client_pid" "$curve" 2

# The scenario's own length in real seconds, then uploads every five simulated minutes.
last_step=$(jq '.steps[-1].at' "$work/scenario.json")
wait_seconds=$(awk -v at="$last_step" -v scale="$scale" -v idle="$idle_time_start" \
  'BEGIN { printf "%d\n", (at + idle + 900) / scale + 60 }')
wait_until "$wait_seconds" row_count_is "$account_key" "$expected_count" \
  || fail "$(stored_rows "$account_key" | jq length) of the $expected_count records arrived within $wait_seconds s"
sleep $(awk -v scale="$scale" 'BEGIN { printf "%d\n", 600 / scale + 1 }')  # two more uploads: nothing may arrive twice
stop_sampling
kill -0 "$client_pid" 2>/dev/null || fail "the client is gone"
stop_client
check_rows "$account_key" "$expected" "$client_started" "$hours simulated hours"
check_flat "$curve" "simulated day" "$client"
finish "simulated day soak ($hours h at ${scale}x)"
