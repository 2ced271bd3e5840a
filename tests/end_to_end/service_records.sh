#!/usr/bin/env bash
# Runs the real client on a simulated desktop against the real local service and checks the
# rows the service stored: applications, versions, titles, start and end times, splits, idle
# gaps and that nothing is lost or stored twice.
#   service_records.sh CLIENT SERVICE records|outage|mirror
#     records  three applications, a title change and an away period; the record open at
#              shutdown arrives with the next start's upload
#     outage   the uploads fail (HTTP 500, then a dropped connection): the files stay on disk
#              and are all uploaded once the service answers again
#     mirror   every file goes to the account and to a mirror account
set -u
client="$1" service="$2" case="$3"
source "$(dirname "$0")/service_session.sh"

source "$(dirname "$0")/records_scenario.sh"

collect_attempts() { requests_on /collect; }
more_collect_attempts_than() { [ "$(collect_attempts)" -gt "$1" ]; }

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)

case "$case" in
records)
  prepare_client "$account_key" "$data_key"
  start_client "$client" "$work/scenario.json"
  wait_until 40 row_count_is "$account_key" "$completed_count" \
    || fail "the completed records did not all arrive within 40 s"
  stop_client
  stopped_after=$(awk -v now="$(date +%s.%N)" -v start="$client_started" 'BEGIN { print now - start }')
  scenario_started=$client_started
  check_rows "$account_key" "$completed" "$scenario_started" "before shutdown"
  [ "$(activity_files)" -eq 1 ] || fail "expected the record open at shutdown in one file, found $(activity_files)"

  # The record completed at shutdown goes with the next start's first upload, once. That start
  # runs on an empty desktop; what it records itself is written at its own shutdown and not
  # uploaded, so the uploaded file must be gone from the folder.
  start_client "$client" "$work/empty.json"
  wait_until 15 row_count_is "$account_key" "$((completed_count + 1))" \
    || fail "the record completed at shutdown did not arrive after the restart"
  sleep 4  # one more push interval: nothing may arrive twice
  stop_client
  ! cat "$client_config"/activities/*.zt? 2>/dev/null | zcat -f | grep -qF "Release notes - Docs" \
    || fail "the uploaded file is still in the activities folder"
  all=$(jq -c --argjson stop "$stopped_after" \
    '. + [{application: "firefox", version: "121.0.1.0", title: "Release notes - Docs", start: 21, end: $stop}]' \
    <<<"$completed")
  check_rows "$account_key" "$all" "$scenario_started" "after restart"
  ;;
outage)
  prepare_client "$account_key" "$data_key"
  control POST faults '{"path": "/collect", "status": 500}' > /dev/null
  start_client "$client" "$work/scenario.json"
  # Uploads refused with 500 while the first records complete: their files stay.
  wait_until 20 files_waiting 2 || fail "no activity files kept while the service answered 500"
  grep -q '^POST /collect 500' "$work/service.log" || fail "no upload was refused with 500"
  row_count_is "$account_key" 0 || fail "rows were stored although every upload was refused"
  control DELETE faults > /dev/null
  control POST faults '{"path": "/collect", "drop": true}' > /dev/null
  # Then connections dropped without an answer: still nothing stored, nothing deleted.
  attempts=$(collect_attempts)
  kept=$(activity_files)
  wait_until 10 more_collect_attempts_than "$attempts" || fail "the client made no upload while the connection dropped"
  wait_until 10 files_waiting "$((kept + 1))" || fail "no further activity file kept while connections dropped"
  row_count_is "$account_key" 0 || fail "rows were stored although every connection was dropped"
  echo "kept $(activity_files) activity files through the outage"
  control DELETE faults > /dev/null
  wait_until 40 row_count_is "$account_key" "$completed_count" \
    || fail "the kept records did not all arrive after the outage"
  sleep 4  # one more push interval: nothing may arrive twice
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "after the outage"
  ;;
mirror)
  read -r mirror_key _ < <(seed_account mirror@example.test)
  prepare_client "$account_key" "$data_key" \
    "$(jq -n --arg host "127.0.0.1:$port" --arg key "$mirror_key" '{mirrored_accounts: [{url: $host, account_key: $key}]}')"
  start_client "$client" "$work/scenario.json"
  wait_until 40 row_count_is "$mirror_key" "$completed_count" \
    || fail "the completed records did not all arrive at the mirror within 40 s"
  sleep 4  # one more push interval: nothing may arrive twice
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "account"
  check_rows "$mirror_key" "$completed" "$client_started" "mirror"
  # Both accounts hold the very same rows, from the same files.
  same='map({application, version, title, start, "end": .end, file_uuid}) | sort_by(.start)'
  account_rows=$(stored_rows "$account_key" | jq -c "$same")
  mirror_rows=$(stored_rows "$mirror_key" | jq -c "$same")
  [ "$(jq length <<<"$account_rows")" -eq "$completed_count" ] && [ "$account_rows" = "$mirror_rows" ] \
    || fail "the account and the mirror hold different rows: $account_rows / $mirror_rows"
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "service records ($case)"
