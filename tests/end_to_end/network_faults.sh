#!/usr/bin/env bash
# Runs the real client on a simulated desktop against the real local service while the service
# fails its exchanges in every way the client tells apart, and checks that nothing recorded is
# lost or stored twice, that the client keeps running and that its log says why.
#   network_faults.sh CLIENT SERVICE pushes|pulls|sigterm
#     pushes   each failure once on the uploads (and the activation check before them): the
#              files stay and are stored once afterwards
#     pulls    each failure on the pulls (messages, configuration, alerts, notifications, user
#              state, browser support): what the service sends afterwards still arrives
#     sigterm  SIGTERM while an upload stalls: after the restart every record is stored once
set -u
client="$1" service="$2" case="$3"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/records_scenario.sh"
export ZENTLOW_UI=console

# Every failure the client tells apart, with the line its log then holds. The stall outlasts
# the client's 10-second transfer limit; the service then handles the request as usual.
failures_json='[
  {"fault": {"status": 500}, "logged": "ZIRudo::Network::UnexpectedHTTPCode("},
  {"fault": {"malformed": true}, "logged": "ZIRudo::Network::ParseError("},
  {"fault": {"drop": true}, "logged": "ZIRudo::Network::CurlError("},
  {"fault": {"result_code": [1, "x"], "error": "refused as one"}, "logged": "Exception(\"refused as one\" )"},
  {"fault": {"result_code": [2, "x"], "message": "refused as two"}, "logged": "Exception(\"refused as two\" )"},
  {"fault": {"result_code": [3, "x"]}, "logged": "Exception(\"No error message provided in ZT response.\" )"},
  {"fault": {"result_code": [4, "x"], "error": "key refused"}, "logged": "ZIRudo::Network::InvalidKey(\"key refused\" )"},
  {"fault": {"result_code": [5, "x"], "error": "second factor"}, "logged": "ZIRudo::Network::TwoFactorRequired(\"second factor\" )"},
  {"fault": {"result_code": [7, "x"], "error": "code seven"}, "logged": " : code seven\" )"},
  {"fault": {"delay_ms": 15000}, "logged": "ZIRudo::Network::CurlError("}
]'
failure_count=$(jq length <<<"$failures_json")

inject_every_failure() {  # path, [jq filter of the table's entries]: each failure once, in order
  local fault
  while read -r fault; do inject_fault "$1" "$fault" 1; done < <(jq -c "${2:-.[]} | .fault" <<<"$failures_json")
}

check_failures_logged() {
  local line
  while read -r line; do
    client_logged "$line" || fail "the client's log does not say: $line"
  done < <(jq -r '.[].logged' <<<"$failures_json")
}


start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)

case "$case" in
pushes)
  prepare_client "$account_key" "$data_key"
  # The activation check before the first upload fails too, but never with a result code: the
  # service's "invalid key" there signs the client out, as it should.
  inject_every_failure /activate '.[] | select(.fault.result_code == null)'
  inject_every_failure /collect
  start_client "$client" "$work/scenario.json"
  wait_until 200 requests_reach /collect "$failure_count" || fail "the uploads did not meet every failure"
  client_logged "[config::is_activated] Caught ZIRudo::Network::Exception" \
    || fail "the client's log does not say why the activation check failed"
  wait_until 60 row_count_is "$account_key" "$completed_count" \
    || fail "the kept records did not all arrive after the failures"
  wait_until 30 no_files_waiting || fail "$(activity_files) activity files still wait after their upload"
  client_runs || fail "the client did not keep running"
  check_failures_logged
  [ "$(grep -cF '[pusher:shove] Error Response: ' "$client_config/log/debug_log.txt")" -ge "$failure_count" ] \
    || fail "not every failed upload was logged as one"
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "after the failed uploads"
  ;;
pulls)
  pull_paths=(/messages /config /api/alerts /api/resource/web_notifications)
  once_paths=(/api/resource/user_global_states /api/client_browser_support)  # asked once a run
  prepare_client "$account_key" "$data_key" \
    '{"pull_initial_interval": "00:00:01", "pull_interval": "00:00:01", "debug_log_level": 74}'
  for path in "${pull_paths[@]}" "${once_paths[@]}"; do inject_every_failure "$path"; done
  start_client "$client" "$work/scenario.json"
  every_pull_failed() {
    local path
    for path in "${pull_paths[@]}"; do requests_reach "$path" "$failure_count" || return 1; done
    for path in "${once_paths[@]}"; do requests_reach "$path" 1 || return 1; done
  }
  no_messages_pending() {
    [ "$(control GET "accounts/$account_key" | jq '.pending_messages | length')" -eq 0 ]
  }
  # Codes 1, 2 and 7 make the client fetch alerts, its configuration and notifications; they
  # are queued again whenever it has taken them, until every failure was met.
  bound=$(($(seconds_since_boot) + 240))
  until every_pull_failed || [ "$(seconds_since_boot)" -ge "$bound" ]; do
    no_messages_pending && control POST messages "{\"account_key\": \"$account_key\", \"codes\": [1, 2, 7]}" > /dev/null
    wait_until 30 no_messages_pending
  done
  every_pull_failed || fail "the pulls did not meet every failure"
  client_runs || fail "the client did not keep running"
  check_failures_logged
  for operation in pull_messages pull_alerts pull_and_alert_unread_web_notifications \
    pull_and_queue_user_global_state update_browser_support; do
    client_logged "[puller::$operation] Caught ZIRudo::Network::Exception: " \
      || fail "the client's log does not say why $operation failed"
  done

  # What the service sends once it answers again still arrives.
  control DELETE faults > /dev/null
  control POST alerts "{\"account_key\": \"$account_key\", \"message\": \"after the failures\"}" > /dev/null
  control PUT config "{\"account_key\": \"$account_key\", \"config\": {\"assistant_always_on_top\": true}}" > /dev/null
  wait_until 30 client_logged "[console_ui] alert: after the failures" || fail "the alert sent afterwards was not shown"
  config_pulled() { [ "$(jq .assistant_always_on_top "$client_config/zentlowd.json" 2>/dev/null)" = true ]; }
  wait_until 30 config_pulled || fail "the configuration sent afterwards was not saved"
  wait_until 60 row_count_is "$account_key" "$completed_count" || fail "the records did not all arrive"
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "beside the failed pulls"
  ;;
sigterm)
  # The first upload comes after the scenario's last completed record and stalls; the client
  # is told to end while it waits for the answer, which the service gives (and stores) later.
  prepare_client "$account_key" "$data_key" '{"push_initial_interval": "00:00:25", "debug_log_level": 394}'
  inject_fault /collect '{"delay_ms": 20000}' 1
  start_client "$client" "$work/scenario.json"
  wait_until 60 client_logged "[pusher::send_log] ztactivities_file_path: " || fail "no upload began"
  connected() { ss -Htnp state established "( dport = :$port )" | grep -q "pid=$client_pid,"; }
  wait_until 20 connected || fail "the upload never reached the service"
  stopped_after=$(awk -v now="$(date +%s.%N)" -v start="$client_started" 'BEGIN { print now - start }')
  scenario_started=$client_started
  stop_client
  # The stalled request is stored when its answer comes; the restart sends the file again.
  wait_until 40 row_count_is "$account_key" "$completed_count" || fail "the stalled upload was not stored"
  start_client "$client" "$work/empty.json"
  wait_until 40 row_count_is "$account_key" "$((completed_count + 1))" \
    || fail "the record completed at shutdown did not arrive after the restart"
  wait_until 30 no_files_waiting || fail "activity files still wait after the restart"
  stop_client
  all=$(jq -c --argjson stop "$stopped_after" \
    '. + [{application: "firefox", version: "121.0.1.0", title: "Release notes - Docs", start: 21, end: $stop}]' \
    <<<"$completed")
  check_rows "$account_key" "$all" "$scenario_started" "after SIGTERM during an upload"
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "network faults ($case)"
