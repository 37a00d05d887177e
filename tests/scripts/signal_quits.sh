#!/usr/bin/env bash
# SIGTERM to a running game takes the normal quit path: the quit hooks run, the store is committed and the
# process exits 0.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --data-dir "$dir" &
pid=$!
for _ in $(seq 1 200); do
    grep -q "SwitchState Main" "$dir/strata.log" 2>/dev/null && break
    sleep 0.05
done
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
grep -q "\[engine\] quit" "$dir/strata.log" || { echo "no quit sequence in the log"; exit 1; }
value=$(sqlite3 "$dir/prefs.db" "select i from prefs where key='IS_NEW_PLAYER'")
[ "$value" = "0" ] || { echo "IS_NEW_PLAYER is '$value'"; exit 1; }
echo ok
