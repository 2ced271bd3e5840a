#!/usr/bin/env bash
# Signs the real client in against the real local service the way the web site does: the
# client runs without keys, and a second start with "zentlow://activate?token=T" hands the URI
# to it and exits. The running client then stores the account's keys, pulls the messages (the
# queued code 2 makes it fetch the settings the service holds for the account), opens the
# after-activation page and replaces its cached Assistant page with the one the service
# serves. A token the service does not know leaves the keys empty and shows the
# "Authentication Problem" message box. A restart keeps the sign-in: it downloads the page
# with the stored data key.
#   sign_in.sh CLIENT SERVICE
set -u
client="$1" service="$2"
source "$(dirname "$0")/service_session.sh"

# A desktop with nothing in front: the scanner reports this machine description, which the
# activation sends and the service records as the account's device.
jq -n '{machine: {user: "ann", computer: "ANN-PC", manufacturer: "Lenovo", model: "ThinkPad T14"}, steps: []}' \
  > "$work/scenario.json"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)

# Settings the service holds for the account; this queues message code 2 ("pull the settings").
control PUT config "{\"account_key\": \"$account_key\", \"config\": {\"idle_time_away\": 1234}}" > /dev/null
sign_in_uri=$(control POST tokens "{\"account_key\": \"$account_key\", \"after_activation_path\": \"/\"}" | jq -r .uri)

# The service's own Assistant page is the client's built-in one, which the sign-in puts in
# place before it downloads: the two cannot be told apart. So the service serves a marked body
# at /ts_client, once for this script (the expected bytes) and once for the client.
marker="sign-in test page $RANDOM$RANDOM"
marked_page() {
  control POST faults "{\"path\": \"/ts_client\", \"count\": 1, \"result_code\": [0, \"ok\"], \"message\": \"$marker\"}" > /dev/null
}
served_page() {  # output file: GET /ts_client with the account's data key, as the client asks for it
  curl -sS --fail --cacert "$ca" -H "Authorization: Bearer: $data_key" -o "$1" "https://127.0.0.1:$port/ts_client"
}
marked_page
served_page "$work/marked_page.html"
grep -qF "$marker" "$work/marked_page.html" || { echo "the service did not serve the marked page"; exit 1; }

# Not signed in; the workers push and pull only after an hour, so every exchange below comes
# from the sign-in. Level 2|64|128|256: errors, the user interface, the network, the service.
prepare_client "" "" '{"debug_log_level": 450,
  "push_initial_interval": "01:00:00", "push_interval": "01:00:00",
  "pull_initial_interval": "01:00:00", "pull_interval": "01:00:00"}'
settings="$client_config/zentlowd.json"
debug_log="$client_config/log/debug_log.txt"
page="$client_config/zev/zev.html"
start_client "$client" "$work/scenario.json"
wait_until 10 grep -qsF "  Gui Started" "$debug_log" || fail "the client did not start"
wait_until 5 test -s "$page" || fail "the client did not put the built-in Assistant page in place"
jq -e '.account_key == "" and .data_key == ""' "$settings" > /dev/null || fail "the client started with keys"

keys_are_of() {  # account key: the account whose keys zentlowd.json holds
  jq -e --arg account "$1" '.account_key == $account' "$settings" > /dev/null
}
keys_are() {  # account key, data key: what zentlowd.json holds
  jq -e --arg account "$1" --arg data "$2" '.account_key == $account and .data_key == $data' "$settings" > /dev/null
}
# The service logs an exchange once its answer is sent, which may be just after the client
# has logged what it did with it: checks of the service's log wait a little.
requests() { grep -cE "^$1( |\$)" "$work/service.log"; }  # "METHOD PATH [STATUS]": how many so far
requests_are() { [ "$(requests "$1")" -eq "$2" ]; }  # "METHOD PATH [STATUS]", count

hand_over() {  # uri: a second start hands it to the running client and must exit 0 at once
  local rc
  timeout 20 "$client" "$1" > "$work/second.out" 2>&1; rc=$?
  [ "$rc" -eq 0 ] || { fail "the second start with $1 exited with $rc"; cat "$work/second.out"; }
  kill -0 "$client_pid" 2>/dev/null || fail "the running client ended after the second start"
  # The log shows the URI with its token cut to a short prefix, never the token itself.
  wait_until 5 grep -qsF "Zentlow received URI message: ${1%%token=*}token=" "$debug_log" \
    || fail "the running client did not receive $1"
  grep -qF "token=${1#*token=}" "$debug_log" && fail "the debug log holds the token of $1"
}

# A token the service does not know: an error message box, still no keys, no further exchange.
hand_over "zentlow://activate?token=nope"
wait_until 15 grep -qsF "[console_ui] message box: Authentication Problem: There was an unexpected http error (status code: 401" "$debug_log" \
  || fail "no Authentication Problem message box for an unknown token"
wait_until 5 requests_are "POST /zev/activation 401" 1 || fail "the service did not refuse the unknown token"
keys_are "" "" || fail "keys were stored after an unknown token: $(jq -c '{account_key, data_key}' "$settings")"
[ "$(requests "POST /messages")" -eq 0 ] || fail "messages were pulled after an unknown token"
[ "$(requests "GET /ts_client")" -eq 1 ] || fail "the Assistant page was downloaded after an unknown token"
grep -qF "successfully cached ztx webview" "$debug_log" && fail "the Assistant page was cached after an unknown token"

# The service's token: keys, settings, the after-activation page, the Assistant page.
marked_page
hand_over "$sign_in_uri"
wait_until 20 grep -qsF "[ui::on_activate] successfully cached ztx webview: " "$debug_log" \
  || fail "the sign-in did not get to the Assistant page"
grep -qF "[ui::on_activate] successfully cached ztx webview: true" "$debug_log" \
  || fail "the sign-in did not cache the Assistant page: $(grep -F 'cached ztx webview' "$debug_log")"
wait_until 5 requests_are "POST /zev/activation 200" 1 || fail "the service did not accept the token"
keys_are "$account_key" "$data_key" || fail "the stored keys are not the account's: $(jq -c '{account_key, data_key}' "$settings")"
# The status line follows at once, not after the workers' next check.
wait_until 5 grep -qsF '[console_ui] page script: ZEV.client.dataStatus("Activation Successful.' "$debug_log" \
  || fail "the status line did not show the sign-in"

# The sign-in pulls the messages at once: code 2 makes it fetch and store the settings.
requests_are "POST /messages 200" 1 || fail "the sign-in did not pull the messages"
requests_are "POST /config 200" 1 || fail "the sign-in did not fetch the settings"
grep -qF "[puller::pull_messages] message: 0 => 2" "$debug_log" || fail "the client did not receive message code 2"
jq -e '.idle_time_away == 1234' "$settings" > /dev/null \
  || fail "the settings from the service were not stored: idle_time_away $(jq .idle_time_away "$settings")"
control GET "accounts/$account_key" > "$work/account.json"
jq -e '.pending_messages == []' "$work/account.json" > /dev/null \
  || fail "messages still wait at the service: $(jq -c .pending_messages "$work/account.json")"

# The device, the after-activation page and the page's host key.
jq -e '.devices | length == 1 and .[0].computer_name == "ANN-PC" and .[0].os_username == "ann"
  and .[0].brand == "Lenovo" and .[0].model == "ThinkPad T14" and .[0].client_version != ""' \
  "$work/account.json" > /dev/null || fail "the service did not record this computer: $(jq -c .devices "$work/account.json")"
grep -qE "\[simulated desktop\] opened https://127\.0\.0\.1:$port/\$" "$debug_log" \
  || fail "the after-activation page was not opened"
grep -qF "[console_ui] host key script registered" "$debug_log" || fail "the host key script was not registered"

# The cached page is the one the service served for the account.
wait_until 5 requests_are "GET /ts_client 200" 2 || fail "expected one download of the Assistant page by the client"
cmp -s "$page" "$work/marked_page.html" || fail "the cached Assistant page is not the one the service served: $(head -c 300 "$page")"
[ -e "$page"_tmp ] && fail "the download file was left beside the cached page"
[ "$(grep -cF "[console_ui] message box: " "$debug_log")" -eq 1 ] || fail "the sign-in showed a message box"
stop_client

# A restart keeps the sign-in and downloads the service's own page with the stored data key
# (the service answers 401 to any other key); it takes the place of the marked page.
log_lines=$(grep -c '' "$debug_log")
downloads=$(requests "GET /ts_client 200")
restart_refreshed() {
  tail -n +"$((log_lines + 1))" "$debug_log" \
    | grep -qF "[WebviewCacheManager::refreshLocalAssistantCache] successfully cached ztx webview"
}
start_client "$client" "$work/scenario.json"
wait_until 15 restart_refreshed || fail "the restarted client did not refresh the Assistant page"
wait_until 5 requests_are "GET /ts_client 200" "$((downloads + 1))" \
  || fail "the restarted client's download did not succeed: $(grep ' /ts_client ' "$work/service.log" | tail -n 1)"
served_page "$work/served_page.html"
cmp -s "$page" "$work/served_page.html" || fail "after the restart the cached Assistant page is not the one the service serves"
keys_are "$account_key" "$data_key" || fail "the restart lost the keys"
stop_client

# A cold start with a sign-in link (the browser starts the client with it): the activation goes
# out before the first scan, and still describes this computer.
read -r second_account _ < <(seed_account bob@example.test)
second_uri=$(control POST tokens "{\"account_key\": \"$second_account\", \"after_activation_path\": \"/\"}" | jq -r .uri)
"$client" --simulate "$work/scenario.json" "$second_uri" > "$work/client.out" 2>&1 &
client_pid=$!
wait_until 20 keys_are_of "$second_account" || fail "the cold start with a sign-in link did not sign in"
control GET "accounts/$second_account" > "$work/second_account.json"
jq -e '.devices | length == 1 and .[0].computer_name == "ANN-PC" and .[0].os_username == "ann" and .[0].brand == "Lenovo"' \
  "$work/second_account.json" > /dev/null || fail "the cold start's activation did not describe this computer: $(jq -c .devices "$work/second_account.json")"
stop_client

finish "sign in"
