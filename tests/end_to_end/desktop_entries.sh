# The installed menu and autostart entries as a desktop reads them: both valid, and the menu
# entry the handler of zentlow:// addresses that passes the address to the client. Source it;
# it reports through the sourcing script's fail().
#   check_desktop_entries MENU_ENTRY AUTOSTART_ENTRY
check_desktop_entries() {
  local entry
  for entry in "$1" "$2"; do
    [ -f "$entry" ] || { fail "not installed: $entry"; continue; }
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  done
  grep -qx 'MimeType=x-scheme-handler/zentlow;' "$1" || fail "the menu entry does not handle the zentlow scheme"
  grep -qx 'Exec=zentlow %u' "$1" || fail "the menu entry does not pass the zentlow:// address to the client"
}
