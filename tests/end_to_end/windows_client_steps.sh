# Running the Windows client under Wine against the local service, shared by the Windows
# end-to-end scripts. Source it after service_session.sh and wine_session.sh; call
# read_wine_user once the Wine session runs.
#   read_wine_user                 sets client_data_home (Unix path of %LOCALAPPDATA%),
#                                  computer_name and user_name
#   prepare_windows_client ...     prepare_client's settings, for the service by its name
#   start_windows_client [ARGS]    starts $client, back once its user interface runs
#   taskkill_client                ends it as Windows ends a program (WM_CLOSE)
#   open_test_windows OPTIONS...   $test_window's windows; bring_to_front TITLE
#   wine_reg_value KEY VALUE [/reg:64]   a registry value's data, empty when missing

windows_text() { tr -d '\r' | tail -n 1; }
windows_variable() { wine cmd /c "echo %$1%" 2>/dev/null | windows_text; }
unix_path() { wine winepath -u "$1" 2>/dev/null | windows_text; }
windows_path() { wine winepath -w "$1" 2>/dev/null | windows_text; }

read_wine_user() {
  client_data_home=$(unix_path "$(windows_variable LOCALAPPDATA)")
  computer_name=$(windows_variable COMPUTERNAME)
  user_name=$(windows_variable USERNAME)
}

# Settings as the Linux runs write them, with the service's certificate as a Windows path. The
# service is reached by its name: libcurl's Schannel matches only names, not addresses, against
# a certificate.
prepare_windows_client() {  # account key, data key, [extra settings]
  prepare_client "$@"
  jq --arg host "localhost:$port" '.url = $host | .api_url = $host' "$client_config/zentlowd.json" > "$work/settings.json"
  mv "$work/settings.json" "$client_config/zentlowd.json"
  export ZENTLOW_CA_FILE
  ZENTLOW_CA_FILE=$(windows_path "$ca")
}
debug_log() { echo "$client_config/log/debug_log.txt"; }
in_log() { grep -qsF -- "$1" "$(debug_log)"; }

start_windows_client() {  # [arguments...]: back once the client's user interface runs
  wine "$client" "$@" > "$work/client.out" 2>&1 &
  client_pid=$!
  wait_until 60 in_log "  Gui Started" || fail "the client did not start"
}

# Ends the client as Windows ends a program: WM_CLOSE to its windows (taskkill without /F).
taskkill_client() {
  wine taskkill /IM "$(basename "$client")" > "$work/taskkill.out" 2>&1 || fail "taskkill failed: $(cat "$work/taskkill.out")"
  wait_until 20 client_gone || fail "the client did not end after taskkill"
  client_pid=
}
client_gone() { ! kill -0 "$client_pid" 2>/dev/null; }

wine_reg_value() {  # key, value name ("" for the default value), [/reg:64]
  local name=("/v" "$2")
  [ -z "$2" ] && name=("/ve")
  wine reg query "$1" "${name[@]}" ${3:+"$3"} 2>/dev/null | tr -d '\r' \
    | awk -F'    ' '/REG_(SZ|DWORD|EXPAND_SZ)/ { print $NF; exit }'
}

# The test program's windows (it lives while its input is open).
open_test_windows() {  # options...
  mkfifo "$work/windows.in"
  wine "$test_window" "$@" < "$work/windows.in" > "$work/windows.out" 2>&1 &
  exec {windows_input}> "$work/windows.in"
  wait_until 30 grep -q '^ready' "$work/windows.out" || { fail "the test windows did not show: $(cat "$work/windows.out")"; finish "Windows client ($case)"; }
}
x11_window_titled() { x11 xdotool search --name "^$1\$" | head -n 1; }
assistant_window_shown() { [ -n "$(x11_window_titled "Zentlow Assistant")" ]; }
bring_to_front() {  # title
  activate_x11_window "$(x11_window_titled "$1")" || fail "could not bring $1 to the front"
}
