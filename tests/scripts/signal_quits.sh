#!/usr/bin/env bash
# SIGTERM to a running game takes the normal quit path: the quit hooks run (SaveGame writes the values kept
# only in memory: uncollected coin, boost last-seen times, achievement counts), the store is committed and the
# process exits 0.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A first run builds floor 1 and ends with nothing uncollected.
cat > "$dir/build.txt" <<'SCRIPT'
frames 60
call floor.unlock 1
wait 10
call collect
quit
SCRIPT
"$bin" --headless --script "$dir/build.txt" --data-dir "$dir/data" > /dev/null 2>&1
[ "$(sqlite3 "$dir/data/prefs.db" "select s from prefs where key='Factory_FACTORY_COIN_KEY1'")" = "0" ] \
    || { echo "the first run left uncollected coin"; exit 1; }

# A second run produces in real time until it is told to stop.
"$bin" --headless --data-dir "$dir/data" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 200); do
    grep -q "SwitchState Main" "$dir/data/strata.log" 2>/dev/null && break
    sleep 0.05
done
sleep 9  # the first product arrives about 6.5 s after the start
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
grep -q "\[engine\] quit" "$dir/data/strata.log" || { echo "no quit sequence in the log"; exit 1; }
query() { sqlite3 "$dir/data/prefs.db" "select coalesce(i, s) from prefs where key='$1'"; }
coin=$(query Factory_FACTORY_COIN_KEY1)
[ "${coin:-0}" -gt 0 ] || { echo "uncollected coin not saved: '$coin'"; exit 1; }
[ -n "$(query BoostLastTime_Boost_x2)" ] || { echo "boost last-seen time not saved"; exit 1; }
[ "$(query AchievementCurValue_101)" -gt 0 ] || { echo "achievement count not saved"; exit 1; }
echo ok
