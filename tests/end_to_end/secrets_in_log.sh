#!/usr/bin/env bash
# The debug log, and the copy of it the client uploads for support, never hold a secret in
# full at the highest log level: the real client signs in through a zentlow://activate URI
# with a token, talks to the real local service through a proxy that wants a password, and
# uploads its debug log. Each line that named a secret is still there, with a short prefix
# of it.
#   secrets_in_log.sh CLIENT SERVICE
set -u
client="$1" service="$2"
source "$(dirname "$0")/service_session.sh"

# A CONNECT proxy on loopback that notes the Proxy-Authorization each tunnel came with.
cat > "$work/proxy.py" <<'PY'
import select, socket, sys, threading
listener = socket.create_server(("127.0.0.1", 0))
open(sys.argv[1], "w").write(str(listener.getsockname()[1]))
seen = open(sys.argv[2], "a", buffering=1)
def tunnel(client):
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = client.recv(4096)
        if not chunk:
            return client.close()
        head += chunk
    lines = head.split(b"\r\n")
    target = lines[0].split()[1].decode()
    for line in lines[1:]:
        if line.lower().startswith(b"proxy-authorization:"):
            seen.write(line.split(b":", 1)[1].strip().decode() + "\n")
    host, port = target.rsplit(":", 1)
    upstream = socket.create_connection((host, int(port)))
    client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
    ends = [client, upstream]
    while True:
        readable, _, _ = select.select(ends, [], [])
        for end in readable:
            data = end.recv(65536)
            if not data:
                client.close(); upstream.close()
                return
            (upstream if end is client else client).sendall(data)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=tunnel, args=(connection,), daemon=True).start()
PY
proxy_pid=
trap 'stop_pid "$proxy_pid"; session_cleanup' EXIT
python3 "$work/proxy.py" "$work/proxy.port" "$work/proxy.auth" &
proxy_pid=$!
wait_until 10 test -s "$work/proxy.port" || { echo "the proxy did not start"; exit 1; }

firefox='{"pid": 4120, "process": "firefox.exe", "path": "/usr/lib/firefox/firefox", "version": "121.0.1.0"}'
# A title every few seconds: each completes a record, whose upload brings the debug log's.
jq -n --argjson firefox "$firefox" '{steps: [{at: 0, foreground: ($firefox + {title: "Inbox - Mail"})},
  (range(1; 30) | {at: (. * 2), title: "Message \(.)"})]}' \
  > "$work/scenario.json"

start_service "$service"
read -r account_key data_key < <(seed_account ann@example.test)
sign_in_uri=$(control POST tokens "{\"account_key\": \"$account_key\", \"after_activation_path\": \"/\"}" | jq -r .uri)
sign_in_token=${sign_in_uri#*token=}
proxy_user=ann-proxy
proxy_password='pr0xy-Pa55word-7781'

# Every log bit; signed out, with the proxy and the debug-log upload after each activity upload.
prepare_client "" "" "$(jq -n --arg port "$(cat "$work/proxy.port")" --arg user "$proxy_user" \
  --arg password "$proxy_password" '{debug_log_level: 65535, debug_log_send_enabled: true,
  proxy_server: "127.0.0.1", proxy_port: $port, proxy_username: $user, proxy_password_hash: $password}')"
debug_log="$client_config/log/debug_log.txt"
start_client "$client" "$work/scenario.json"
wait_until 10 grep -qsF "  Gui Started" "$debug_log" || fail "the client did not start"

timeout 20 "$client" "$sign_in_uri" > "$work/second.out" 2>&1 || fail "the second start with the sign-in URI failed"
wait_until 20 jq -e --arg key "$account_key" '.account_key == $key' "$client_config/zentlowd.json" > /dev/null \
  || fail "the client did not sign in"
wait_until 30 eval 'control GET "accounts/$account_key" | jq -e ".debug_logs | length > 0" > /dev/null' \
  || fail "the client did not upload its debug log"
control GET "accounts/$account_key" | jq -r '.debug_logs[0].text' > "$work/uploaded_log.txt"
stop_client
cat "$debug_log" >> "$work/local_log.txt"

# The exchanges went through the proxy with the password: the client had it to log.
basic=$(printf '%s:%s' "$proxy_user" "$proxy_password" | base64)
grep -qxF "Basic $basic" "$work/proxy.auth" || fail "the proxy never saw the client's password"

prefix() { printf '%s\u2026' "${1:0:4}"; }  # the first four characters, as the log shows them
for log in uploaded_log local_log; do
  for secret in "$account_key" "$data_key" "$sign_in_token" "$proxy_password" "$basic"; do
    grep -qF -- "$secret" "$work/$log.txt" && fail "$log holds the secret $(prefix "$secret") in full: $(grep -F -- "$secret" "$work/$log.txt" | head -n 3 | cut -c1-300)"
  done
done
# The uploaded log covers the sign-in: its lines are there, with the prefixes.
for line in "[ui:on_activate] account_key = $(prefix "$account_key")" \
  "[ui:on_activate] data_key = $(prefix "$data_key")" \
  "Zentlow received URI message: zentlow://activate?token=$(prefix "$sign_in_token")" \
  "\"token\":\"$(prefix "$sign_in_token")\"" \
  "\"account_key\":\"$(prefix "$account_key")\"" \
  "[network] Proxy user:pwd $proxy_user:$(prefix "$proxy_password")" \
  "[network::request] add_header Authorization: Bearer: $(prefix "$data_key")"; do
  grep -qF -- "$line" "$work/uploaded_log.txt" || fail "the uploaded log lacks: $line"
done

finish "secrets in the debug log"
