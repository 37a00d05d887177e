#!/usr/bin/env bash
# A crash right after Collect, or right after a world reset, must not bring the emptied factory coin back: the
# factory's coin key is written in the same commit as the wallet, so a SIGKILL (no quit sequence, no SaveGame)
# finds the coin once, in the wallet.
set -euo pipefail
source "$(dirname "$0")/fresh_dir.sh" "$1"

query() { sqlite3 "$dir/data/prefs.db" "select coalesce(i, s, f) from prefs where key='$1'" 2> /dev/null || true; }
run() { "$bin" --headless --script "$1" --data-dir "$dir/data" > /dev/null 2>&1; }
# Starts a script that never ends, waits until KEY holds at least VALUE in the store file, then kills the game.
run_until_then_kill() {
    local script=$1 key=$2 value=$3
    "$bin" --headless --script "$script" --data-dir "$dir/data" > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
        local now
        now=$(query "$key")
        if [ -n "$now" ] && awk -v a="$now" -v b="$value" 'BEGIN { exit !(a + 0 >= b + 0) }'; then
            kill -KILL "$pid"
            wait "$pid" 2> /dev/null || true
            pid=
            return 0
        fi
        kill -0 "$pid" 2> /dev/null || { echo "the game ended before $key reached $value"; exit 1; }
        sleep 0.05
    done
    echo "$key never reached $value"
    exit 1
}

# 1. Floor 1 produces for ten minutes; the quit saves the uncollected coin.
cat > "$dir/produce.txt" << 'SCRIPT'
frames 60
call floor.unlock 1
wait 600
quit
SCRIPT
run "$dir/produce.txt"
coin=$(query Factory_FACTORY_COIN_KEY1)
[ "${coin:-0}" -gt 0 ] || { echo "no uncollected coin saved: '$coin'"; exit 1; }

# 2. Collect, go on playing, and die without the quit sequence.
cat > "$dir/collect.txt" << 'SCRIPT'
frames 60
call collect
frames 100000000
SCRIPT
run_until_then_kill "$dir/collect.txt" Gold "$coin"
gold=$(query Gold)
[ "$(query Factory_FACTORY_COIN_KEY1)" = "0" ] \
    || { echo "after collect and kill the factory still holds '$(query Factory_FACTORY_COIN_KEY1)'"; exit 1; }

# 3. The restart collects again: only what was earned since, not the coin collected before the kill.
cat > "$dir/again.txt" << 'SCRIPT'
frames 60
call collect
quit
SCRIPT
run "$dir/again.txt"
after=$(query Gold)
awk -v a="$after" -v g="$gold" -v c="$coin" 'BEGIN { exit !(a >= g && a - g < c / 2) }' \
    || { echo "paid twice: Gold $gold before the restart, $after after it (the coin was $coin)"; exit 1; }

# 4. A save beyond the last world resets at start; the reset empties a factory holding 5000, then the game dies.
cat > "$dir/beyond.prefs" << 'PREFS'
CUR_WORLD_ID_KEY int 105
Factory_FACTORY_COIN_KEY1 string 5000
PREFS
cat > "$dir/reset.txt" << 'SCRIPT'
profile beyond.prefs
frames 60
frames 100000000
SCRIPT
level=$(query RESET_WORLD_LEVEL)
run_until_then_kill "$dir/reset.txt" RESET_WORLD_LEVEL $((${level:-0} + 1))
[ "$(query Factory_FACTORY_COIN_KEY1)" = "0" ] \
    || { echo "after the reset and kill the factory holds '$(query Factory_FACTORY_COIN_KEY1)'"; exit 1; }
[ "$(query Gold)" = "0" ] || { echo "after the reset the wallet holds '$(query Gold)'"; exit 1; }

# 5. The new run does not bring the old run's coin in.
run "$dir/again.txt"
after=$(query Gold)
awk -v a="$after" 'BEGIN { exit !(a < 5000) }' || { echo "the old run's coin came back: Gold $after"; exit 1; }
echo ok
