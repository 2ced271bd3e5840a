#!/usr/bin/env bash
# The Windows installer under Wine (a throwaway prefix on an Xvfb desktop of its own), run with
# the switches the client's self-update passes.
#   windows_installer.sh INSTALLER PROGRAM NEXT_INSTALLER NEXT_PROGRAM TEST_WINDOW SCOPE_PROBE
#                        SERVICE case
#     (NEXT_: the same program at a later version and its installer; SCOPE_PROBE prints the
#     install scope of its own copy as the client decides it)
#     install   per user: the program and its sounds in %LOCALAPPDATA%\Programs\Zentlow, the
#               installation record, the zentlow:// scheme and the start with Windows under
#               HKCU, and the /LOG file; per machine (/ALLUSERS): the same in Program Files and
#               under HKLM's 64-bit view; the uninstaller removes them all and keeps the user's
#               data, unless /PURGE
#     self_update  installed per user and signed in, the client hears from the service (message
#               code 3) that a later version is out, downloads its installer and starts it with
#               the self-update's command line; the installer closes the client, which writes
#               its open record, replaces it and starts the new one, which the service then
#               knows by its version; the records of before and after arrive once each
#     install_scope  the client's install scope in real installations: per user, per machine,
#               a copy in another folder while records exist, a record with a trailing "\"
#     scheme    installed for all users (Wine's shell reads only the machine's classes),
#               `start zentlow://assistant/open` reaches the running client
set -u
installer="$1" program="$2" next_installer="$3" next_program="$4" test_window="$5" scope_probe="$6"
service="$7" case="$8"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/x11_display.sh"
source "$(dirname "$0")/../windows/wine_session.sh"
source "$(dirname "$0")/windows_client_steps.sh"
trap 'stop_wine_session; session_cleanup' EXIT

start_wine_session "$work/windows" || exit 1
read_wine_user
client_config="$client_data_home/Zentlow.com"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\{6A1F2C3D-7B4E-4C5A-9D8E-0F1A2B3C4D5E}_is1'
installer_version() { local name; name=$(basename "$1" .exe); echo "${name#ZentlowInstaller-}"; }
version=$(installer_version "$installer")
installer_log="$work/installer.log"

# As the client's self-update starts it: silent, scope switch, /LOG with a quoted path.
run_installer() {  # installer, scope switch
  rm -f "$installer_log"
  wine "$1" $2 /SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG="$(windows_path "$installer_log")" \
    > "$work/installer.out" 2>&1 || fail "the installer ($2) exited with $?: $(cat "$work/installer.out")"
}
installer_log_text() { iconv -f UTF-16 -t UTF-8 "$installer_log" 2>/dev/null | tr -d '\r'; }
installer_logged() { installer_log_text | grep -qF -- "$1"; }

# root (HKCU or HKLM), registry view switch, the install folder (Windows path): what an
# installation registers, value by value.
check_registered() {
  local root="$1" view="$2" folder="$3" key value expected actual
  while IFS='|' read -r key value expected; do
    actual=$(wine_reg_value "$root\\$key" "$value" $view)
    [ "$actual" = "$expected" ] || fail "$root\\$key \"$value\" is \"$actual\", expected \"$expected\""
  done <<ROWS
$uninstall_key|Inno Setup: App Path|$folder
$uninstall_key|DisplayName|Zentlow
$uninstall_key|DisplayVersion|$version
$uninstall_key|Publisher|Zentlow
$uninstall_key|UninstallString|"$folder\\uninstall.exe" $4
Software\\Classes\\zentlow|URL Protocol|
Software\\Classes\\zentlow\\shell\\open\\command||"$folder\\zentlow.exe" "%1"
Software\\Microsoft\\Windows\\CurrentVersion\\Run|Zentlow|"$folder\\zentlow.exe"
ROWS
  wine reg query "$root\\Software\\Classes\\zentlow" /v "URL Protocol" $view > /dev/null 2>&1 \
    || fail "$root\\Software\\Classes\\zentlow has no \"URL Protocol\""
}

# What is gone after the uninstall: each key or value, and the folder.
check_unregistered() {  # root, view switch, folder (Unix path)
  local root="$1" view="$2" key value
  while IFS='|' read -r key value; do
    if wine reg query "$root\\$key" ${value:+/v "$value"} $view > /dev/null 2>&1; then
      fail "$root\\$key ${value:+\"$value\" }is still there after the uninstall"
    fi
  done <<ROWS
$uninstall_key|
Software\\Classes\\zentlow|
Software\\Microsoft\\Windows\\CurrentVersion\\Run|Zentlow
ROWS
  [ ! -e "$3" ] || fail "$3 is still there after the uninstall: $(ls -R "$3")"
}

check_installed_files() {  # folder (Unix path)
  cmp -s "$program" "$1/zentlow.exe" || fail "$1/zentlow.exe is not the built program"
  [ -f "$1/uninstall.exe" ] || fail "no uninstall.exe in $1"
  local sound
  for sound in "$(dirname "$program")"/zev/assets/*.wav; do
    cmp -s "$sound" "$1/zev/assets/$(basename "$sound")" || fail "$(basename "$sound") is not installed in $1/zev/assets"
  done
}

# The uninstaller runs from a copy of itself in the temporary folder: the program it starts ends
# at once, and the copy goes on.
run_uninstaller() {  # folder (Unix path), switches...
  local folder="$1"; shift
  wine "$folder/uninstall.exe" "$@" > "$work/uninstaller.out" 2>&1 || fail "the uninstaller exited with $?"
  wait_until 60 test ! -e "$folder" || fail "the uninstaller did not remove $folder"
}

user_folder_windows="$(windows_variable LOCALAPPDATA)\\Programs\\Zentlow"
user_folder=$(unix_path "$user_folder_windows")
machine_folder_windows="$(windows_variable ProgramW6432)\\Zentlow"
machine_folder=$(unix_path "$machine_folder_windows")

case "$case" in
install)
  run_installer "$installer" /CURRENTUSER
  check_installed_files "$user_folder"
  check_registered HKCU "" "$user_folder_windows" /CURRENTUSER
  installer_logged "Zentlow $version installer started: " || fail "the /LOG file does not start with the command line: $(installer_log_text)"
  installer_logged "/CURRENTUSER /SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG=" || fail "the /LOG file lacks the switches: $(installer_log_text)"
  installer_logged "Installation finished." || fail "the /LOG file does not say the installation finished: $(installer_log_text)"
  wine reg query "HKLM\\$uninstall_key" /reg:64 > /dev/null 2>&1 && fail "a per-user install wrote the machine's record"

  run_installer "$installer" /ALLUSERS
  check_installed_files "$machine_folder"
  check_registered HKLM /reg:64 "$machine_folder_windows" /ALLUSERS
  installer_logged "Installing for all users into $machine_folder_windows." || fail "the /LOG file: $(installer_log_text)"

  # The user's data stays, unless the uninstall is asked to remove it.
  mkdir -p "$client_config"
  echo '{}' > "$client_config/zentlowd.json"
  run_uninstaller "$user_folder" /CURRENTUSER /VERYSILENT
  check_unregistered HKCU "" "$user_folder"
  [ -f "$client_config/zentlowd.json" ] || fail "the uninstall removed the user's data"
  [ "$(wine_reg_value "HKLM\\$uninstall_key" "Inno Setup: App Path" /reg:64)" = "$machine_folder_windows" ] \
    || fail "the per-user uninstall touched the per-machine installation"
  run_uninstaller "$machine_folder" /ALLUSERS /VERYSILENT /PURGE
  check_unregistered HKLM /reg:64 "$machine_folder"
  [ ! -e "$client_config" ] || fail "the uninstall with /PURGE kept the user's data"
  ;;
self_update)
  start_service "$service"
  read -r account_key data_key < <(seed_account ann@example.test)
  next_version=$(installer_version "$next_installer")
  control PUT client_version "$(jq -n --arg v "$next_version" '$v | split(".") | map(tonumber)
    | {major: .[0], minor: .[1], revision: .[2], build: .[3]}')" > /dev/null
  curl -sS --fail --cacert "$ca" -H "X-Control-Token: $token" -X PUT \
    -H "Content-Type: application/octet-stream" --data-binary "@$next_installer" \
    "https://127.0.0.1:$port/control/installers/ZentlowInstaller_X.exe" > /dev/null || fail "could not upload the installer"
  run_installer "$installer" /CURRENTUSER
  client="$user_folder/zentlow.exe"
  # The service's messages are pulled every few seconds; the user never idles.
  prepare_windows_client "$account_key" "$data_key" '{"idle_time_start": 600,
    "pull_initial_interval": "00:00:03", "pull_interval": "00:00:03"}'
  open_test_windows --window "Alpha report" --window "Beta notes"
  start_windows_client
  # The Assistant window shows first; then the user goes back to work (as in windows_client.sh).
  wait_until 20 assistant_window_shown || fail "the Assistant window did not show"
  bring_to_front "Zentlow Assistant"
  sleep 3
  bring_to_front "Alpha report"
  sleep 4

  log_count() { grep -cF -- "$1" "$(debug_log)"; }
  control POST messages "{\"account_key\": \"$account_key\", \"codes\": [3]}" > /dev/null
  wait_until 60 in_log "Attempting to start Zentlow v$next_version*****" || fail "the client of $next_version did not start"
  wait_until 30 client_gone || fail "the client of $version did not end"
  client_pid=
  [ "$(log_count "***** Exiting Zentlow *****")" -eq 1 ] || fail "the client of $version did not shut down in order"
  # The client names its temporary folder with forward slashes.
  temporary_folder=$(windows_variable TEMP | tr '\\' /)
  expected_command="\"$temporary_folder/ZentlowInstaller_X.exe\" /CURRENTUSER /SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG=\"$(windows_variable LOCALAPPDATA)\\Zentlow.com\\installer.log\""
  installer_log="$client_config/installer.log"
  installer_logged "Zentlow $next_version installer started: $expected_command" \
    || fail "the installer's command line was not the self-update's $expected_command: $(installer_log_text)"
  installer_logged "Started the client." || fail "the installer did not start the client again: $(installer_log_text)"
  cmp -s "$next_program" "$client" || fail "the installed program is not the one of $next_version"
  [ "$(wine_reg_value "HKCU\\$uninstall_key" DisplayVersion)" = "$next_version" ] || fail "the installation record is not of $next_version"

  # After the update: the user goes on working; the switch back closes the record to send.
  new_client_started() { [ "$(log_count "  Gui Started")" -eq 2 ]; }
  wait_until 30 new_client_started || fail "the new client's user interface did not start"
  updated=$(date +%s.%N)
  wait_until 20 assistant_window_shown || fail "the new client's Assistant window did not show"
  bring_to_front "Zentlow Assistant"
  sleep 3
  bring_to_front "Beta notes"
  sleep 4
  device_version_is() {
    [ "$(control GET "accounts/$account_key" | jq -r '.devices[0].client_version')" = "$1" ]
  }
  wait_until 30 device_version_is "$next_version" \
    || fail "the service does not know the client as $next_version: $(control GET "accounts/$account_key" | jq -c .devices)"
  row_titled() { stored_rows "$account_key" | jq -e --arg title "$1" 'any(.[]; .title == $title)' > /dev/null; }
  # On a busy machine the window manager has let a switch pass unnoticed; the user switches
  # back to Alpha until the record of Beta is sent.
  back_to_alpha_and_sent() { bring_to_front "Alpha report"; sleep 2; row_titled "Beta notes"; }
  wait_until 40 back_to_alpha_and_sent || fail "the record after the update did not arrive"
  sleep 4  # one more push interval: nothing may arrive twice
  stored_rows "$account_key" > "$work/rows.json"
  python3 - "$work/rows.json" "$updated" <<'PY' || fail "the records of before and after the update"
import json, sys, time
rows = json.load(open(sys.argv[1]))
updated = float(sys.argv[2])
at = lambda text: time.mktime(time.strptime(text, "%Y-%m-%d %H:%M:%S"))
keys = [(r["title"], r["start"], r["end"]) for r in rows]
doubled = {k for k in keys if keys.count(k) > 1}
before = [r for r in rows if r["title"] == "Alpha report" and at(r["end"]) <= updated]
after = [r for r in rows if r["title"] == "Beta notes" and at(r["start"]) >= updated - 2]
ok = not doubled and len(before) == 1 and len(after) == 1 and before[0]["duration_seconds"] >= 3
if not ok:
    print("doubled:", doubled, "before:", before, "after:", after)
    print(json.dumps(rows, indent=1))
sys.exit(0 if ok else 1)
PY
  ;;
install_scope)
  # The probe's copy in a folder: what the client there would pass the installer.
  scope_in() {  # folder (Unix path)
    mkdir -p "$1"
    cp "$scope_probe" "$1/zentlow-install-scope.exe"
    wine "$1/zentlow-install-scope.exe" 2> /dev/null | windows_text
  }
  check_scope() {  # label, folder, expected
    local scope
    scope=$(scope_in "$2")
    [ "$scope" = "$3" ] || fail "$1: the install scope is \"$scope\", expected $3"
  }
  elsewhere=$(unix_path 'C:\Elsewhere')
  check_scope "no installation" "$elsewhere" per_user
  run_installer "$installer" /CURRENTUSER
  run_installer "$installer" /ALLUSERS
  while IFS='|' read -r label folder expected; do
    check_scope "$label" "$folder" "$expected"
  done <<ROWS
the per-user installation|$user_folder|per_user
the per-machine installation|$machine_folder|per_machine
a copy in another folder|$elsewhere|undetermined
ROWS
  wine reg add "HKCU\\$uninstall_key" /v "Inno Setup: App Path" /d "$user_folder_windows\\" /f > /dev/null 2>&1
  check_scope "a per-user record ending in \\" "$user_folder" per_user
  ;;
scheme)
  start_service "$service"
  read -r account_key data_key < <(seed_account ann@example.test)
  run_installer "$installer" /ALLUSERS
  client="$machine_folder/zentlow.exe"
  prepare_windows_client "$account_key" "$data_key"
  start_windows_client
  wine start zentlow://assistant/open > "$work/start.out" 2>&1 || fail "start zentlow://assistant/open failed: $(cat "$work/start.out")"
  wait_until 30 in_log "Zentlow received URI message: zentlow://assistant/open" \
    || fail "the running client did not receive zentlow://assistant/open through the registered scheme"
  kill -0 "$client_pid" 2>/dev/null || fail "the running client ended"
  taskkill_client
  ;;
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "Windows installer ($case)"
