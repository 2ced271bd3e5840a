#!/usr/bin/env bash
# Builds the Debian packages from the built programs with cpack, installs both with dpkg into
# an empty root of the test's own, and checks what a Debian system gets: the control fields
# (names, the programs' version, dependencies read from their shared libraries), which package
# owns which file, valid menu and autostart entries, the icons, and the installed programs
# answering from that root. The installed client is started through its /usr/bin link and must
# find its own folder (where "zev/assets" lies) behind that link: without a display it reads
# nothing from zev/assets, but it reads base_config.json from that same folder on its first
# start.
# dpkg --root (not dpkg-deb -x) so that dpkg itself unpacks both packages into one root: it
# refuses a package whose files another installed package owns, and records each file's owner.
# --force-depends because the empty root has none of the libraries; --force-not-root because
# nothing here needs root.
#   debian_packages.sh CPACK BUILD_DIR VERSION
set -u
cpack="$1" build="$2" version="$3"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/boot_clock.sh"
source "$(dirname "$0")/own_client_folders.sh"
source "$(dirname "$0")/desktop_entries.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
architecture=$(dpkg --print-architecture)
client_deb="$work/packages/zentlow_${version}_${architecture}.deb"
service_deb="$work/packages/zentlow-service_${version}_${architecture}.deb"
for deb in "$client_deb" "$service_deb"; do
  [ -f "$deb" ] || { cat "$work/cpack.log"; ls "$work/packages"; echo "FAIL: no $deb"; exit 1; }
done

# The control fields: the version the programs report, and dependencies from each program's own
# libraries (the client's desktop libraries are not the service's, and the reverse).
field() { dpkg-deb --field "$1" "$2"; }
while read -r deb name needs needs_not; do
  [ "$(field "$deb" Package)" = "$name" ] || fail "$deb is package '$(field "$deb" Package)', not $name"
  [ "$(field "$deb" Version)" = "$version" ] || fail "$name has version '$(field "$deb" Version)', not $version"
  depends=$(field "$deb" Depends)
  for library in libc6 "$needs"; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "$name does not depend on $library: $depends"
  done
  grep -qE "(^|, )$needs_not( |,|$)" <<<"$depends" && fail "$name depends on $needs_not: $depends"
done <<EOF
$client_deb zentlow libgtk-3-0 libsqlite3-0
$service_deb zentlow-service libsqlite3-0 libgtk-3-0
EOF

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$client_deb" "$service_deb" \
  > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not install the packages"; }

# Each file the desktop and the programs need, and the package dpkg says owns it.
icons=/usr/share/icons/hicolor
assets=/usr/lib/zentlow/zev/assets
while read -r path package; do
  [ -e "$root$path" ] || { fail "not installed: $path"; continue; }
  owner=$(dpkg --root="$root" -S "$path" 2>/dev/null | sed 's/: .*//')
  [ "$owner" = "$package" ] || fail "$path belongs to '$owner', not $package"
done <<EOF
/usr/lib/zentlow/zentlow zentlow
/usr/bin/zentlow zentlow
$assets/Balance_Alert.wav zentlow
$assets/Unpause.wav zentlow
$assets/zentlow.png zentlow
$assets/zentlow-focus.png zentlow
/usr/share/applications/zentlow.desktop zentlow
/etc/xdg/autostart/zentlow.desktop zentlow
$icons/scalable/apps/zentlow.svg zentlow
$icons/16x16/apps/zentlow.png zentlow
$icons/48x48/apps/zentlow.png zentlow
$icons/256x256/apps/zentlow.png zentlow
/usr/bin/zentlow-service zentlow-service
EOF
# Folders a Debian system must not get: the configuration folder under /usr, and assets in
# /usr/bin.
for path in /usr/etc /usr/bin/zev; do
  [ -e "$root$path" ] && fail "installed: $path"
done
[ "$(readlink "$root/usr/bin/zentlow")" = ../lib/zentlow/zentlow ] \
  || fail "/usr/bin/zentlow links to '$(readlink "$root/usr/bin/zentlow")', not ../lib/zentlow/zentlow"

# The autostart entry is a configuration file: dpkg keeps an administrator's edits of it.
dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Conffiles}' zentlow \
  | grep -q '^ /etc/xdg/autostart/zentlow.desktop ' || fail "/etc/xdg/autostart/zentlow.desktop is not a conffile"

check_desktop_entries "$root/usr/share/applications/zentlow.desktop" "$root/etc/xdg/autostart/zentlow.desktop"

# The installed programs answer from the root.
[ "$("$root/usr/bin/zentlow" --version)" = "$version" ] || fail "the installed client does not report $version"
[ "$("$root/usr/bin/zentlow-service" --version)" = "$version" ] || fail "the installed service does not report $version"
"$root/usr/bin/zentlow-service" --help > "$work/service-help" || fail "zentlow-service --help exited with $?"
grep -qx 'SYNOPSIS' "$work/service-help" || fail "zentlow-service --help is not its manual: $(cat "$work/service-help")"

# The installed client, started by its link, reads base_config.json from the program's folder
# behind the link (/usr/lib/zentlow, beside zev/assets) on its first start, and keeps its values.
echo '{"enterprise_team_key":"team-from-the-program-folder"}' > "$root/usr/lib/zentlow/base_config.json"
use_own_client_folders "$work"
export HOME="$work/home"
unset DISPLAY
mkdir -p "$HOME"
settings="$XDG_DATA_HOME/Zentlow.com/zentlowd.json"
has_team_key() { grep -q '"enterprise_team_key": *"team-from-the-program-folder"' "$settings" 2>/dev/null; }
"$root/usr/bin/zentlow" 2> "$work/client.err" & pid=$!
wait_until 30 has_team_key || fail "the installed client did not read base_config.json beside the program"
kill -TERM "$pid"; wait "$pid"; rc=$?; pid=
[ "$rc" -eq 0 ] || fail "the installed client exited with $rc after SIGTERM"

if [ "$failures" -ne 0 ]; then
  echo "--- dpkg"; cat "$work/dpkg.log"
  echo "--- client"; cat "$work/client.err"; cat "$settings" 2>/dev/null
  exit 1
fi
echo "debian packages: all checks passed"
