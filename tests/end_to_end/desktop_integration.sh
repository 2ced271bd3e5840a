#!/usr/bin/env bash
# Installs the client into a temporary prefix and checks what a Linux desktop takes from it:
# valid menu and autostart entries, icons of the sizes their folders name, the alerts' sounds
# and the tray's pictures beside the program, the installed program started from another
# folder (it must find its Assistant page without the source or build tree), a zentlow://
# address passed through the entry's Exec line reaching the running client, and the scheme's
# handler as xdg-mime finds it after the registration README shows.
# Everything it writes or registers stays in its temporary folder.
#   desktop_integration.sh CMAKE BUILD_DIR
set -u
cmake="$1" build="$2"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/boot_clock.sh"
source "$(dirname "$0")/desktop_entries.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
prefix="$work/prefix"
applications="$prefix/share/applications"
autostart="$prefix/etc/xdg/autostart"

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

check_desktop_entries "$applications/zentlow.desktop" "$autostart/zentlow.desktop"

[ -f "$prefix/share/icons/hicolor/scalable/apps/zentlow.svg" ] || fail "no scalable icon"
for size in 16 32 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/zentlow.png"
  # The width and height sit at bytes 16 to 23 of a PNG, big-endian.
  actual=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$actual" = "${size}x${size}" ] || fail "icon ${size}x${size} is ${actual:-missing}"
done

# Beside the program, in its own folder behind bin/zentlow: the alerts' sounds and the tray's
# pictures.
assets="$prefix/lib/zentlow/zev/assets"
for file in Balance_Alert.wav Unpause.wav End_Of_Session_Report.wav \
            zentlow.png zentlow-paused.png zentlow-attention.png zentlow-focus.png; do
  [ -s "$assets/$file" ] || fail "not installed: $assets/$file"
done

# The installed program, started from elsewhere by the name the entries use; no display.
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_DIRS="$prefix/share"
export PATH="$prefix/bin:$PATH" ZENTLOW_PROBE_URL="http://127.0.0.1:9/"
unset DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$HOME/elsewhere"
chmod 700 "$XDG_RUNTIME_DIR"
cache="$XDG_DATA_HOME/Zentlow.com/zev"
log="$XDG_DATA_HOME/Zentlow.com/log/debug_log.txt"
in_log() { grep -qF -- "$1" "$log" 2>/dev/null; }

cd "$HOME/elsewhere" || exit 1
zentlow 2> "$work/client.err" & pid=$!
wait_until 10 in_log "  Gui Started" || fail "the installed program did not start"
wait_until 10 test -s "$cache/zev.html" || fail "the installed program wrote no Assistant page"
wait_until 10 test -s "$cache/assets/fa-solid-900.woff2" || fail "the installed program wrote no icon font"

# The browser runs the entry's Exec line with %u replaced by the address it was given.
address="zentlow://assistant/open?from=desktop-entry"
exec_line=$(sed -n 's/^Exec=//p' "$applications/zentlow.desktop")
read -r -a command <<<"${exec_line//%u/$address}"
timeout 15 "${command[@]}"; rc=$?
[ "$rc" -eq 0 ] || fail "the Exec line '$exec_line' exited with $rc"
wait_until 5 in_log "Zentlow received URI message: $address" || fail "the running client did not receive $address"
kill -TERM "$pid"; wait "$pid"; rc=$?; pid=
[ "$rc" -eq 0 ] || fail "the installed program exited with $rc after SIGTERM"

# The scheme's handler after the registration: the cache GIO desktops read, the user's choice
# that xdg-open follows, and xdg-mime's answer.
handler() { xdg-mime query default x-scheme-handler/zentlow 2>/dev/null; }
update-desktop-database "$applications" || fail "update-desktop-database failed"
grep -qx 'x-scheme-handler/zentlow=zentlow.desktop;' "$applications/mimeinfo.cache" \
  || fail "the desktop database does not list zentlow.desktop for zentlow://"
xdg-mime default zentlow.desktop x-scheme-handler/zentlow || fail "xdg-mime default failed"
grep -qx 'x-scheme-handler/zentlow=zentlow.desktop' "$XDG_CONFIG_HOME/mimeapps.list" \
  || fail "the user's mimeapps.list does not name zentlow.desktop"
[ "$(handler)" = zentlow.desktop ] || fail "xdg-mime names '$(handler)' as the zentlow:// handler"

if [ "$failures" -ne 0 ]; then
  echo "--- client"; cat "$work/client.err"; tail -n 50 "$log" 2>/dev/null
  exit 1
fi
echo "desktop integration: all checks passed"
