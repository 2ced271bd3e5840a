#!/usr/bin/env bash
# The Windows installer under Wine (a throwaway prefix on an Xvfb desktop of its own), run with
# the switches the client's self-update passes.
#   windows_installer.sh INSTALLER PROGRAM SERVICE install
#     install   per user: the program and its sounds in %LOCALAPPDATA%\Programs\Zentlow, the
#               installation record, the zentlow:// scheme and the start with Windows under
#               HKCU, and the /LOG file; per machine (/ALLUSERS): the same in Program Files and
#               under HKLM's 64-bit view; the uninstaller removes them all and keeps the user's
#               data, unless /PURGE
set -u
installer="$1" program="$2" service="$3" case="$4"
source "$(dirname "$0")/service_session.sh"
source "$(dirname "$0")/x11_display.sh"
source "$(dirname "$0")/../windows/wine_session.sh"
source "$(dirname "$0")/windows_client_steps.sh"
trap 'stop_wine_session; session_cleanup' EXIT

start_wine_session "$work/windows" || exit 1
read_wine_user
client_config="$client_data_home/Zentlow.com"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\{6A1F2C3D-7B4E-4C5A-9D8E-0F1A2B3C4D5E}_is1'
version=$(basename "$installer" .exe); version=${version#ZentlowInstaller-}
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

case "$case" in
install)
  user_folder_windows="$(windows_variable LOCALAPPDATA)\\Programs\\Zentlow"
  user_folder=$(unix_path "$user_folder_windows")
  run_installer "$installer" /CURRENTUSER
  check_installed_files "$user_folder"
  check_registered HKCU "" "$user_folder_windows" /CURRENTUSER
  installer_logged "Zentlow $version installer started: " || fail "the /LOG file does not start with the command line: $(installer_log_text)"
  installer_logged "/CURRENTUSER /SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG=" || fail "the /LOG file lacks the switches: $(installer_log_text)"
  installer_logged "Installation finished." || fail "the /LOG file does not say the installation finished: $(installer_log_text)"
  wine reg query "HKLM\\$uninstall_key" /reg:64 > /dev/null 2>&1 && fail "a per-user install wrote the machine's record"

  machine_folder_windows="$(windows_variable ProgramW6432)\\Zentlow"
  machine_folder=$(unix_path "$machine_folder_windows")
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
*)
  echo "unknown case: $case"; exit 2 ;;
esac
finish "Windows installer ($case)"
