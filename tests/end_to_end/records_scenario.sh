# The simulated desktop's scenario that the record checks share, and the records it makes.
# Source it after service_session.sh: it writes "$work/scenario.json" and "$work/empty.json"
# and sets `completed` (the records completed before the scenario's end, JSON) and
# `completed_count`.

# Three applications: one with an extension, one with none and without a version (the probe
# reports 2.0.0.0), a title change, an away period longer than idle_time_start (3 s).
firefox='{"pid": 4120, "process": "firefox.exe", "path": "/usr/lib/firefox/firefox", "version": "121.0.1.0"}'
code='{"pid": 5301, "process": "code.exe", "path": "/usr/share/code/code", "version": "1.85.1.0"}'
slack='{"pid": 6002, "process": "slack", "path": "/usr/lib/slack/slack"}'
jq -n --argjson firefox "$firefox" --argjson code "$code" --argjson slack "$slack" '{steps: [
  {at: 0, foreground: ($firefox + {title: "Inbox - Mail"})},
  {at: 4, foreground: ($code + {title: "scanner.cpp - zentlow"})},
  {at: 7, title: "daemon.cpp - zentlow"},
  {at: 10, foreground: ($slack + {title: "general - Team"})},
  {at: 13, away: 5},
  {at: 21, foreground: ($firefox + {title: "Release notes - Docs"})}
], end: 120}' > "$work/scenario.json"
echo '{"steps": []}' > "$work/empty.json"

# The records the scenario makes, in seconds after the start; the slack record before the away
# period ends at its start (the last input), and a new one starts when input resumes.
completed='[
  {"application": "firefox", "version": "121.0.1.0", "title": "Inbox - Mail", "start": 0, "end": 4},
  {"application": "code", "version": "1.85.1.0", "title": "scanner.cpp - zentlow", "start": 4, "end": 7},
  {"application": "code", "version": "1.85.1.0", "title": "daemon.cpp - zentlow", "start": 7, "end": 10},
  {"application": "slack", "version": "2.0.0.0", "title": "general - Team", "start": 10, "end": 13},
  {"application": "slack", "version": "2.0.0.0", "title": "general - Team", "start": 18, "end": 21}
]'
completed_count=$(jq length <<<"$completed")
