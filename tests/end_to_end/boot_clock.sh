# Time since boot for deadlines and durations in the end-to-end scripts: the wall clock of a
# machine that synchronises its clock can be stepped by many seconds, which would end a wait
# early or make a quick shutdown look slow; the bounded waits poll against it. Source it.
seconds_since_boot() { local up _; read -r up _ < /proc/uptime; echo "${up%.*}"; }
milliseconds_since_boot() { local up _; read -r up _ < /proc/uptime; echo $((${up/./} * 10)); }

wait_until() {  # seconds, command...: polls the command every 0.2 s until it succeeds or time runs out
  local deadline=$(($(seconds_since_boot) + $1))
  shift
  until "$@"; do
    [ "$(seconds_since_boot)" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}
