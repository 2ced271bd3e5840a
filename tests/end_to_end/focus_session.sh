#!/usr/bin/env bash
# Runs the real client on a simulated desktop against the real local service during a focus
# session that the service announces, with a browser extension connected to the client:
# the extension's blocked site gets the block command, a blocked application opens the
# blocking page, and the stored records carry the web addresses (or only their domains).
#   focus_session.sh CLIENT SERVICE EXTENSION addresses|domains
set -u
client="$1" service="$2" extension="$3" case="$4"
source "$(dirname "$0")/service_session.sh"
extension_pid=
trap 'stop_pid "$extension_pid"; session_cleanup' EXIT

case "$case" in
addresses) full_urls=true news_address="https://news.example.com/today" docs_address="https://docs.example.org/guide" ;;
domains) full_urls=false news_address="https://news.example.com" docs_address="https://docs.example.org" ;;
*) echo "unknown case $case"; exit 2 ;;
esac

# An editor, then a browser whose extension reports a blocked site, a blocked application, and
# a browser without extension support, read through its accessibility tree (its address bar
# holds an allowed address).
code='{"pid": 5301, "process": "code.exe", "title": "notes.txt - Code"}'
firefox='{"pid": 4120, "process": "firefox.exe", "title": "Today - News"}'
slack='{"pid": 6002, "process": "slack", "title": "general - Team"}'
safari='{"pid": 7001, "process": "safari.exe", "title": "Guide - Docs", "accessibility":
  {"role": 9, "state": 0, "name": "Guide - Docs", "children": [
    {"role": 22, "state": 0, "children": [
      {"role": 42, "state": 1048576, "value": "https://docs.example.org/guide", "name": "Address and search bar"}]}]}}'
jq -n --argjson code "$code" --argjson firefox "$firefox" --argjson slack "$slack" --argjson safari "$safari" '{steps: [
  {at: 0, foreground: $code},
  {at: 8, foreground: $firefox},
  {at: 14, foreground: $slack},
  {at: 18, foreground: $safari},
  {at: 24, foreground: $code}
], end: 120}' > "$work/scenario.json"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
start_focus_session "$account_key" 3600 '["news.example.com", "slack"]'

# Level 2|64|512|256: errors, the UI's handling of the global state, web capture, the server.
prepare_client "$account_key" "$data_key" "{\"full_urls_enabled\": $full_urls, \"debug_log_level\": 834}"
start_client "$client" "$work/scenario.json"
debug_log="$client_config/log/debug_log.txt"
wait_for_extension_port

"$extension" --port "$extension_port" --account-key "$account_key" --url "https://news.example.com/today" --seconds 120 \
  > "$work/extension.out" 2> "$work/extension.err" < /dev/null &
extension_pid=$!

block_command_arrived() { grep -qs '"message_id":3' "$work/extension.out"; }
wait_until 8 grep -qs '"valid":true' "$work/extension.out" || fail "the extension's hello was not accepted"
wait_until 30 block_command_arrived || fail "no block command reached the extension"
wait_until 30 row_count_is "$account_key" 4 || fail "the four completed records did not arrive"
stop_client

web_host="127.0.0.1:$port"
command_line=$(grep -m 1 '"message_id":3' "$work/extension.out")
jq -e --arg host "$web_host" '
  .url == "https://news.example.com/today" and
  .block_url == "https://\($host)/focus/url/https%3A%2F%2Fnews.example.com%2Ftoday" and
  .stillhour_duration > 3000 and .stillhour_duration <= 3600' <<<"$command_line" > /dev/null \
  || fail "unexpected block command: $command_line"

grep -q "opened https://$web_host/focus/app/slack" "$debug_log" || fail "the blocking page of slack was not opened"
if grep "opened https://" "$debug_log" | grep -qv "/focus/app/slack"; then
  fail "a page other than slack's blocking page was opened"
fi

expected=$(jq -n --arg news "$news_address" --arg docs "$docs_address" '{
  "code": "", "firefox": $news, "slack": "", "safari": $docs}')
stored_rows "$account_key" > "$work/rows.json"
jq -e --argjson expected "$expected" '
  length == 4 and all(.[]; .extended_info == $expected[.application])' "$work/rows.json" > /dev/null \
  || { fail "the stored web addresses differ from the expected ones"; cat "$work/rows.json"; }

finish "focus session ($case)"
