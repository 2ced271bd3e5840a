# A Windows session of the script's own: a throwaway Wine prefix on an X11 desktop of its own
# (Xvfb with openbox). Source it after boot_clock.sh and x11_display.sh; call stop_wine_session
# from the script's EXIT trap. Everything started here is stopped by its id.
#   start_wine_session FOLDER   the display and the prefix (exports DISPLAY, WINEPREFIX...)
#   wine PROGRAM ARGS...        runs a Windows program in the session
#   stop_wine_session           ends the prefix's processes and the display
wine_binary=/usr/lib/wine/wine64
wineserver_binary=/usr/lib/wine/wineserver

wine() { "$wine_binary" "$@"; }

start_wine_session() {  # folder
  start_x11_display "$1/x11" || return 1
  export DISPLAY="$x11_display"
  export WINEPREFIX="$1/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The prefix's first start makes its registry and folders; without the Mono and Gecko
  # installers, which would ask the user.
  wine wineboot -i > "$1/wineboot.log" 2>&1 || { echo "wineboot failed"; cat "$1/wineboot.log"; return 1; }
  "$wineserver_binary" -w
  # One server for the whole session, instead of one started for each program.
  "$wineserver_binary" -p
}

stop_wine_session() {
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && "$wineserver_binary" -k 2>/dev/null
  stop_x11_display
}
