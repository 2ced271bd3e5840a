#!/usr/bin/env bash
# Runs the client on the simulated desktop for a while and reports the CPU time it used and
# its peak resident memory, read from /proc when it is told to stop.
#   bench/measure_client.sh CLIENT SCENARIO [SECONDS [SETTINGS.json]]
# SETTINGS.json, when given, becomes the client's settings file (e.g. to sign it in, so that
# it records).
set -euo pipefail
source "$(dirname "$0")/process_usage.sh"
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

process_usage "$pid" "$seconds" "simulated desktop"
kill -TERM "$pid"
wait "$pid"
