# Shared by the soak runs: samples a process's resident memory and open descriptors into a CSV
# file while it runs, and judges afterwards that neither grew. Source it after
# service_session.sh (it uses stop_pid and fail).

sampler_pid=

start_sampling() {  # pid, csv file, seconds between samples
  local pid="$1" csv="$2" every="$3" started
  started=$(milliseconds_since_boot)
  echo "seconds,rss_kb,fds" > "$csv"
  (
    while [ -r "/proc/$pid/status" ]; do
      rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
      fds=$(fds_of "$pid")
      [ -n "$rss" ] && echo "$(( ($(milliseconds_since_boot) - started) / 1000 )),$rss,$fds" >> "$csv"
      sleep "$every"
    done
  ) &
  sampler_pid=$!
}

stop_sampling() { stop_pid "$sampler_pid"; sampler_pid=; }

# A leak check, not a measurement: after a warm-up (the first tenth of the samples), the last
# quarter's median resident memory and its fewest descriptors (the floor between bursts of
# connections) may be at most 1.5 times the first quarter's. Under a load that holds
# connections for long stretches the floor is the load's, not the client's: pass "rss" to
# judge the memory alone (the descriptors are then judged settled, see fds_of).
# A sanitizer build's resident memory says nothing about leaks: AddressSanitizer keeps freed
# memory in a quarantine of up to 256 MB and ThreadSanitizer's shadow grows with the memory
# touched (LeakSanitizer looks for leaks at exit instead). Its descriptors are still judged.
check_flat() {  # csv file, label, executable, [judged: "rss fds" (default) or "rss"]
  local judged="${4:-rss fds}"
  if ldd "$3" 2>/dev/null | grep -qE 'lib[at]san\.so'; then
    echo "$2: a sanitizer build, whose memory is not judged"
    judged="${judged//rss/}"
  fi
  python3 - "$1" "$2" "$judged" <<'PY' || fail "$2: the client's memory or descriptors grew"
import csv, statistics, sys
path, label, judged = sys.argv[1], sys.argv[2], sys.argv[3].split()
ratio = 1.5
samples = [(int(r["seconds"]), int(r["rss_kb"]), int(r["fds"])) for r in csv.DictReader(open(path))]
if len(samples) < 20:
    print(f"{label}: only {len(samples)} samples")
    sys.exit(1)
def point(s): return f"{s[0]} s: {s[1]} kB, {s[2]} fds"
print(f"{label}: start {point(samples[0])}; middle {point(samples[len(samples) // 2])}; end {point(samples[-1])}")
steady = samples[len(samples) // 10:]
quarter = max(1, len(steady) // 4)
first, last = steady[:quarter], steady[-quarter:]
rss_first, rss_last = statistics.median(s[1] for s in first), statistics.median(s[1] for s in last)
fds_first, fds_last = min(s[2] for s in first), min(s[2] for s in last)
print(f"{label}: median RSS {rss_first:.0f} -> {rss_last:.0f} kB, fewest fds {fds_first} -> {fds_last}")
grew = ("rss" in judged and rss_last > ratio * rss_first) or ("fds" in judged and fds_last > ratio * fds_first)
sys.exit(1 if grew else 0)
PY
}

fds_of() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }  # pid
