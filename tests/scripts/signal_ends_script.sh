#!/usr/bin/env bash
# SIGTERM during a scripted wait ends the run as it ends a play run: the running command stops at the next
# frame, the quit sequence runs (the floor built in the script is saved) and the process exits 0.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

cat > "$dir/long.txt" <<'SCRIPT'
frames 60
call floor.unlock 1
wait 100000
expect-log a line that never comes
SCRIPT
"$bin" --headless --script "$dir/long.txt" --data-dir "$dir/data" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 1200); do
    grep -q "SwitchState Main" "$dir/data/strata.log" 2>/dev/null && break
    sleep 0.05
done
grep -q "SwitchState Main" "$dir/data/strata.log" || { echo "the game never reached Main"; exit 1; }
sleep 1  # well into the wait
kill -TERM "$pid"
# Only a guard against hanging the suite: a run that ignores the signal is still going after a minute.
for _ in $(seq 1 1200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then echo "still running a minute after SIGTERM"; exit 1; fi
rc=0
wait "$pid" || rc=$?
pid=
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
grep -q "stopped by a signal" "$dir/data/strata.log" || { echo "the script did not stop for the signal"; exit 1; }
grep -q "\[engine\] quit" "$dir/data/strata.log" || { echo "no quit sequence in the log"; exit 1; }
level=$(sqlite3 "$dir/data/prefs.db" "select i from prefs where key='FLOOR_LEVEL_1_1'")
[ "$level" = "1" ] || { echo "the floor built before the signal was not saved: '$level'"; exit 1; }
echo ok
