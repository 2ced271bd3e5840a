# Time since boot for deadlines and durations in the end-to-end scripts: the wall clock of a
# machine that synchronises its clock can be stepped by many seconds, which would end a wait
# early or make a quick shutdown look slow. Source it.
seconds_since_boot() { local up _; read -r up _ < /proc/uptime; echo "${up%.*}"; }
milliseconds_since_boot() { local up _; read -r up _ < /proc/uptime; echo $((${up/./} * 10)); }
