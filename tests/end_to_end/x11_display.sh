# An X11 desktop of the script's own: Xvfb on a free display with openbox, and windows of the
# test window program on it. Source it after boot_clock.sh; call stop_x11_display from the
# script's EXIT trap. Everything started here is stopped by its id.
#   start_x11_display FOLDER      sets x11_display (":N") and x11_server_pid; exports nothing;
#                                 the screen is 640x480 unless ZENTLOW_TEST_SCREEN_SIZE says
#                                 otherwise (WIDTHxHEIGHT, to look at a larger window by eye)
#   open_x11_window NAME TITLE    a test window; sets window_id_NAME and keeps its input open
#   retitle_x11_window NAME TITLE the window changes its own title
#   activate_x11_window ID        brings the window to the front (no input)
#   start_x11_program COMMAND...  another X client, such as xterm
#   x11 COMMAND...                runs an X client (xdotool) on this display
#   kill_x11_server               SIGKILL, as a crash would
x11_folder=
x11_display=
x11_server_pid=
x11_manager_pid=
x11_other_pids=()

x11() { DISPLAY="$x11_display" "$@"; }  # runs an X client on this display

start_x11_display() {  # folder for the server's output and the windows' inputs
  x11_folder="$1"
  mkdir -p "$x11_folder"
  local attempt number=
  # -displayfd: the server picks a free display and prints its number once it listens. Two
  # servers starting at once can collide on a stale lock and one ends without a number, so
  # such a start is tried again after a pause.
  for attempt in 1 2 3 4 5; do
    [ "$attempt" -gt 1 ] && sleep "0.$attempt"
    : > "$x11_folder/display"
    Xvfb -displayfd 3 -screen 0 "${ZENTLOW_TEST_SCREEN_SIZE:-640x480}x24" -nolisten tcp -noreset 3> "$x11_folder/display" \
      > "$x11_folder/xvfb.log" 2>&1 &
    x11_server_pid=$!
    wait_until 10 x11_started_or_gone
    number=$(tr -dc 0-9 < "$x11_folder/display")
    [ -n "$number" ] && break
    wait "$x11_server_pid" 2>/dev/null
    x11_server_pid=
  done
  [ -n "$number" ] || { echo "Xvfb did not start"; cat "$x11_folder/xvfb.log"; return 1; }
  x11_display=":$number"
  x11 openbox --sm-disable > "$x11_folder/openbox.log" 2>&1 &
  x11_manager_pid=$!
  # The window manager is ready once it answers for its desktops; a window mapped before that
  # may stay unmanaged.
  wait_until 10 x11 xdotool get_num_desktops > /dev/null 2>&1 || { echo "openbox did not start on $x11_display"; return 1; }
}

x11_started_or_gone() {
  grep -q '[0-9]' "$x11_folder/display" || ! kill -0 "$x11_server_pid" 2>/dev/null
}

open_x11_window() {  # name, title: the window's id goes to window_id_NAME
  local name="$1" title="$2" input="$x11_folder/window-$1.in" output="$x11_folder/window-$1.out" fd
  mkfifo "$input"
  x11 "$ZENTLOW_X11_TEST_WINDOW" --title "$title" < "$input" > "$output" 2>&1 &
  x11_other_pids+=($!)
  exec {fd}> "$input"  # the window lives while its input is open
  printf -v "window_fd_$name" %s "$fd"
  wait_until 10 grep -q '^window ' "$output" || { echo "window $name did not show"; cat "$output"; return 1; }
  printf -v "window_id_$name" %s "$(awk '/^window / { print $2; exit }' "$output")"
}

retitle_x11_window() {  # name, title: back once the change reached the server
  local name="$1" fd_name="window_fd_$1" output="$x11_folder/window-$1.out" before
  before=$(grep -c '^ok' "$output")
  echo "title $2" >&"${!fd_name}"
  wait_until 5 x11_window_acknowledged "$output" "$before"
}

x11_window_acknowledged() { [ "$(grep -c '^ok' "$1")" -gt "$2" ]; }

activate_x11_window() {  # window id: back once the window manager says it is active
  x11 timeout 5 xdotool windowactivate --sync "$1"
}

start_x11_program() {  # command...: another X client, stopped with the display
  x11 "$@" > /dev/null 2>&1 &
  x11_other_pids+=($!)
}

kill_x11_server() {
  kill -KILL "$x11_server_pid" 2>/dev/null
  wait "$x11_server_pid" 2>/dev/null
  x11_clear_lock "$x11_server_pid"
  x11_server_pid=
}

# A killed server leaves its lock file and socket behind; only while the lock still names that
# server are they its own to remove.
x11_clear_lock() {  # pid of the server
  local number="${x11_display#:}" owner
  owner=$(tr -dc 0-9 < "/tmp/.X$number-lock" 2>/dev/null)
  [ "$owner" = "$1" ] || return 0
  rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
}

stop_x11_display() {
  local pid
  for pid in "${x11_other_pids[@]}" $x11_manager_pid $x11_server_pid; do
    kill -TERM "$pid" 2>/dev/null && wait_until 5 x11_gone "$pid" || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  x11_other_pids=()
  x11_manager_pid=
  x11_server_pid=
}

x11_gone() { ! kill -0 "$1" 2>/dev/null; }
