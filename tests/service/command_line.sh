#!/usr/bin/env bash
# The service as operators and scripts use it: start it on a free port, drive it with curl
# through the control interface and the client's exchanges, read the report, stop it.
set -euo pipefail

service=${1:?usage: command_line.sh PATH-TO-zentlow-service VERSION}
version=${2:?usage: command_line.sh PATH-TO-zentlow-service VERSION}
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The manual (the installed program's only one): a manual page's sections in their order, the
# commands, and every option the commands take.
"$service" --help >"$work/manual" || fail "--help exited with $?"
sections=$(grep -E '^[A-Z][A-Z ]*$' "$work/manual" | paste -sd,) || true
[ "$sections" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,FILES,EXIT STATUS" ] || fail "the manual's sections are $sections"
for command in serve report; do
  grep -q "^  zentlow-service $command " "$work/manual" || fail "the manual's synopsis lacks $command"
done
options=$(sed -n '/^OPTIONS$/,/^FILES$/p' "$work/manual")
for option in --data --port --cert --key --help --version; do
  grep -q -- "^  $option" <<<"$options" || fail "the manual's OPTIONS do not describe $option"
done
[ "$("$service" --version)" = "$version" ] || fail "--version printed '$("$service" --version)', not $version"
status=0; "$service" >/dev/null 2>"$work/no-command" || status=$?
[ "$status" -eq 1 ] && grep -q "zentlow-service serve" "$work/no-command" \
  || fail "no command exits with $status and says: $(cat "$work/no-command")"

# Each command's usage, and usage errors.
"$service" serve --help | grep -q -- "--port" || fail "serve --help does not list --port"
"$service" report --help | grep -q -- "--data" || fail "report --help does not list --data"
status=0; "$service" serve --bogus 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status, not 2"
status=0; "$service" report --data "$work/none" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "a report of a missing data folder exits with $status, not 1"

# Start on a free port and read the start-up lines.
"$service" serve --data "$work/data" --port 0 >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 50); do
  grep -qs '^control-token: ' "$work/out" && break
  sleep 0.1
done
port=$(sed -n 's/^port: //p' "$work/out")
ca=$(sed -n 's/^ca: //p' "$work/out")
token=$(sed -n 's/^control-token: //p' "$work/out")
[ -n "$port" ] && [ -n "$ca" ] && [ -n "$token" ] || fail "start-up lines missing: $(cat "$work/out" "$work/err")"
grep -q "^control: https://127.0.0.1:$port/control/$" "$work/out" || fail "no control line"
[ "$token" = "$(cat "$work/data/control_token")" ] || fail "the token file differs from the printed token"

base="https://127.0.0.1:$port"
control() { curl -sS --fail --cacert "$ca" -H "X-Control-Token: $token" "$@"; }

account=$(control -X POST "$base/control/accounts" -d '{"email":"cli@zentlow.test"}')
account_key=$(jq -r .account_key <<<"$account")

# An activity upload as the client's form sends it, gzip-compressed.
printf 'firefox,128.0,,Search,https://search.example.com/?q=x,2024-01-31 09:00:00,2024-01-31 09:02:00,,,,,\r\nterminal,1,,bash,,2024-01-31 09:02:00,2024-01-31 09:12:00,,,,,\r\n' |
  gzip -9 >"$work/0f8fad5b-d9cb-469f-a165-70867728950e.ztg"
reply=$(curl -sS --cacert "$ca" "https://localhost:$port/collect" \
  -H "Accept: application/json" \
  -F "account_key=$account_key" -F computer_name=DESK -F os_username=sam \
  -F client_version=3.4.0.9 -F os_id=1 -F data_version=2 -F gz=1 \
  -F "file=@$work/0f8fad5b-d9cb-469f-a165-70867728950e.ztg" \
  -F file_uuid=0f8fad5b-d9cb-469f-a165-70867728950e)
[ "$(jq -c .c <<<"$reply")" = '[0,"ok"]' ] || fail "upload answered $reply"

# A fault injected from the shell is seen by the next exchange.
control -X POST "$base/control/faults" -d '{"path":"/messages","status":502,"count":1}' >/dev/null
code=$(curl -sS -o /dev/null -w '%{http_code}' --cacert "$ca" "$base/messages" -F "account_key=$account_key")
[ "$code" = 502 ] || fail "the injected fault answered $code"

# A body must state its length: one without is refused at once, not read until the peer stops.
code=$(curl -sS -o /dev/null -w '%{http_code}' --max-time 3 --cacert "$ca" -X POST "$base/messages") || true
[ "$code" = 411 ] || fail "a POST without a Content-Length answered $code"

# The report, while the service runs.
expected='account cli@zentlow.test
  application 0:10:00 terminal
  application 0:02:00 firefox
  site 0:02:00 search.example.com'
[ "$("$service" report --data "$work/data")" = "$expected" ] || fail "report: $("$service" report --data "$work/data")"

# A stop signal ends the service cleanly.
kill -TERM "$pid"
status=0; wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the service exited with $status after SIGTERM"
echo "command line: ok"
