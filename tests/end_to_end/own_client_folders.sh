# Gives the client started by a test script data and runtime folders of its own under the
# folder named, and keeps its internet check on this machine.
#   use_own_client_folders WORK
use_own_client_folders() {
  export XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$1/run"
  export ZENTLOW_PROBE_URL="http://127.0.0.1:9/"
  mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
