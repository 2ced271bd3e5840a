#!/usr/bin/env bash
# Runs the real client on a simulated desktop against the real local service while its disk
# fails, and checks that no record is lost or stored twice once writing works again, that the
# client keeps running and that it says why. Needs to mount file systems (it runs as root);
# exits 77, a skip, where that is not permitted.
#   disk_faults.sh CLIENT SERVICE unwritable|full
#     unwritable  the activities folder turns read-only while an uploaded file waits there
#     full        the data folder's file system fills up
set -u
client="$1" service="$2" case="$3"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/records_scenario.sh"

mounted=()
unmount_all() {
  local point
  for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || umount -l "$point"; done
  mounted=()
}
# The client may hold files on the mounted file systems: it ends first.
trap 'stop_pid "$client_pid"; client_pid=; unmount_all; session_cleanup' EXIT

probe="$work/mount-probe"
mkdir -p "$probe"
if ! mount -t tmpfs -o size=1m tmpfs "$probe" 2>/dev/null; then
  echo "SKIP: mounting a file system is not permitted here"
  exit 77
fi
umount "$probe"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
told() { grep -qF -- "$1" "$work/client.out"; }  # the client's standard error

case "$case" in
unwritable)
  prepare_client "$account_key" "$data_key"
  activities="$client_config/activities"
  mkdir -p "$activities"
  # Uploads are refused until a file waits; then the folder turns read-only and the service
  # takes the file, which the client can no longer delete.
  inject_fault /collect '{"status": 500}'
  start_client "$client" "$work/scenario.json"
  wait_until 30 files_waiting 1 || fail "no activity file waited"
  mount --bind "$activities" "$activities" && mounted+=("$activities") &&
    mount -o remount,ro,bind "$activities" || fail "could not make the activities folder read-only"
  control DELETE faults > /dev/null
  wait_until 40 told "Could not write an activity file: $activities" \
    || fail "the client did not say that it cannot write its activity files"
  attempts=$(requests_on /collect)
  wait_until 40 requests_reach /collect "$((attempts + 3))" || fail "the uploads stopped while the folder was read-only"
  client_runs || fail "the client did not keep running"
  unmount_all
  wait_until 60 row_count_is "$account_key" "$completed_count" \
    || fail "the records did not all arrive once the folder was writable again"
  wait_until 30 no_files_waiting || fail "$(activity_files) activity files still wait"
  told "Activity files can be written again" || fail "the client did not say that writing works again"
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "after the read-only folder"
  ;;
full)
  client_data_home="$work/small"
  mkdir -p "$client_data_home"
  mount -t tmpfs -o size=4m tmpfs "$client_data_home" && mounted+=("$client_data_home") \
    || fail "could not mount the small file system"
  prepare_client "$account_key" "$data_key"
  start_client "$client" "$work/scenario.json"
  wait_until 30 client_logged "Pusher Started" || fail "the client did not start"
  # Fills what is left; the client's next writes fail with "No space left on device".
  dd if=/dev/zero of="$client_data_home/filler" bs=64k 2>/dev/null
  wait_until 40 told "No space left on device" || fail "the client did not say that the disk is full"
  client_runs || fail "the client did not keep running on a full disk"
  jq -e .account_key "$client_config/zentlowd.json" > /dev/null || fail "the settings file was damaged by the full disk"
  rm -f "$client_data_home/filler"
  wait_until 60 row_count_is "$account_key" "$completed_count" \
    || fail "the records did not all arrive once space returned"
  wait_until 30 no_files_waiting || fail "$(activity_files) activity files still wait"
  stop_client
  check_rows "$account_key" "$completed" "$client_started" "after the full disk"
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "disk faults ($case)"
