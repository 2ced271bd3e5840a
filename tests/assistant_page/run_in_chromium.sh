#!/usr/bin/env bash
# Loads the Assistant page in headless Chromium with a stand-in for the window host and passes
# when every check of page_checks.js passed; prints each failed check otherwise.
#   run_in_chromium.sh PAGE WORK_FOLDER signed_in|signed_out HOST_SCRIPTS_TOOL
# The page gets, right after <head>, the host shim and the two scripts the window host
# registers: the host-key script (with a key when signed in, null when signed out) and the
# resize acknowledgement. HOST_SCRIPTS_TOOL prints every script as the client builds it; the
# checks go before </body>.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
page=$1
work=$2
mode=$3
host_scripts_tool=$4

case $mode in
  signed_in) key_literal='"D1"' ;;
  signed_out) key_literal=null ;;
  *) echo "usage: $0 PAGE WORK_FOLDER signed_in|signed_out HOST_SCRIPTS_TOOL" >&2; exit 2 ;;
esac
command -v chromium >/dev/null || { echo "chromium is not installed: run scripts/setup" >&2; exit 1; }
for marker in '<head>' '</body>'; do
  if [ "$(grep -c -F "$marker" "$page")" != 1 ]; then
    echo "$page must have exactly one line with $marker" >&2
    exit 1
  fi
done

mkdir -p "$work"
document=$work/assistant_$mode.html
head_scripts=$work/head_$mode.html
body_scripts=$work/body_$mode.html
{
  echo "<script>"
  cat "$here/host_shim.js"
  echo "window.hostShim.hostKey = $key_literal;"
  "$host_scripts_tool"
  echo "</script>"
  echo "<script>(0, eval)(window.hostScripts.host_key_$mode);</script>"
  echo "<script>(0, eval)(window.hostScripts.resize_acknowledge);</script>"
} > "$head_scripts"
{
  echo "<script>"
  cat "$here/page_checks.js"
  echo "</script>"
} > "$body_scripts"
awk -v head="$head_scripts" -v body="$body_scripts" '
  index($0, "</body>") { while ((getline line < body) > 0) print line }
  { print }
  index($0, "<head>") { while ((getline line < head) > 0) print line }
' "$page" > "$document"

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
dom=$work/dom_$mode.html
browser_log=$work/chromium_$mode.log
started=$SECONDS
status=0
timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --disable-dev-shm-usage --user-data-dir="$profile" --virtual-time-budget=5000 \
  --dump-dom "file://$document" > "$dom" 2> "$browser_log" || status=$?
echo "chromium ran for $((SECONDS - started)) s (exit status $status)"

# The verdict element only: the checks' own source is in the document too.
verdict=$(sed -n '/^<pre id="verdict">$/,/<\/pre>/p' "$dom")
if [ -z "$verdict" ]; then
  echo "no verdict in the page; chromium said:" >&2
  cat "$browser_log" >&2
  exit 1
fi
grep '^FAIL' <<< "$verdict" | sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g' || true
if ! grep -q -x 'ASSISTANT PAGE CHECKS PASSED' <<< "$verdict"; then
  echo "assistant page ($mode): checks failed" >&2
  exit 1
fi
echo "assistant page ($mode): all checks passed"
