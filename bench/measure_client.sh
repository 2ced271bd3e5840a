#!/usr/bin/env bash
# Runs the client on the simulated desktop for a while and reports the CPU time it used and
# its peak resident memory, read from /proc when it is told to stop.
#   bench/measure_client.sh CLIENT SCENARIO [SECONDS [SETTINGS.json]]
# SETTINGS.json, when given, becomes the client's settings file (e.g. to sign it in, so that
# it records).
set -euo pipefail
client="$1"
scenario="$2"
seconds="${3:-60}"
settings="${4:-}"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME/Zentlow.com" "$XDG_RUNTIME_DIR"
[ -n "$settings" ] && cp "$settings" "$XDG_DATA_HOME/Zentlow.com/zentlowd.json"
# The client's internet check stays on this machine.
export ZENTLOW_PROBE_URL="http://127.0.0.1:9/"

"$client" --simulate "$scenario" & pid=$!
sleep "$seconds"

ticks_per_second=$(getconf CLK_TCK)
read -r -a stat < "/proc/$pid/stat"
# Fields 14 and 15 (1-based) are user and system time in clock ticks; the command name in
# field 2 holds no blanks here.
cpu_ticks=$((stat[13] + stat[14]))
peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid"

awk -v ticks="$cpu_ticks" -v hz="$ticks_per_second" -v wall="$seconds" -v kib="$peak_kib" 'BEGIN {
  cpu = ticks / hz
  printf "cpu seconds: %.2f over %d s (%.3f %% of one core)\n", cpu, wall, 100 * cpu / wall
  printf "peak resident memory: %.1f MiB\n", kib / 1024
}'
