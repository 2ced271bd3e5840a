# The CPU time and peak resident memory of a running process, read from /proc. Source it.
#   process_usage PID SECONDS LABEL   prints one line; call it just before stopping the process
process_usage() {
  local pid="$1" wall="$2" label="$3" stat cpu_ticks peak_kib
  read -r -a stat < "/proc/$pid/stat"
  # Fields 14 and 15 (1-based) are user and system time in clock ticks; the command name in
  # field 2 holds no blanks here.
  cpu_ticks=$((stat[13] + stat[14]))
  peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  awk -v ticks="$cpu_ticks" -v hz="$(getconf CLK_TCK)" -v wall="$wall" -v kib="$peak_kib" -v label="$label" 'BEGIN {
    cpu = ticks / hz
    printf "%s: cpu seconds %.2f over %d s (%.3f %% of one core), peak resident memory %.1f MiB\n",
      label, cpu, wall, 100 * cpu / wall, kib / 1024
  }'
}
