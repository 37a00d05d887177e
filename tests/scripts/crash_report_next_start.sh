#!/usr/bin/env bash
# A run killed by a fatal signal leaves a crash report (the signal and a backtrace) next to its log, and the next
# start reports it through the crash bridge and says where the report is. Fresh temp data dir only.
set -euo pipefail
source "$(dirname "$0")/fresh_dir.sh" "$1"

cat > "$dir/forever.txt" << 'SCRIPT'
frames 100000000
SCRIPT
"$bin" --headless --script "$dir/forever.txt" --data-dir "$dir/data" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 600); do
    [ -s "$dir/data/strata.log" ] && grep -q "InitCarshCallBack" "$dir/data/strata.log" && break
    kill -0 "$pid" 2> /dev/null || { echo "the game ended before its crash bridge started"; exit 1; }
    sleep 0.05
done
kill -SEGV "$pid"
wait "$pid" 2> /dev/null && { echo "the game survived SIGSEGV"; exit 1; }
pid=
report="$dir/data/crash-report.txt"
[ -f "$report" ] || { echo "no crash report"; exit 1; }
grep -q "^signal 11 (SIGSEGV)" "$report" || { echo "the report does not name the signal:"; cat "$report"; exit 1; }
grep -q "^backtrace:" "$report" || { echo "the report has no backtrace"; exit 1; }

cat > "$dir/next.txt" << 'SCRIPT'
frames 30
expect-log 【CrashCallBack :CarshCallBack
expect-log crash-report.last.txt
quit
SCRIPT
"$bin" --headless --script "$dir/next.txt" --data-dir "$dir/data" > "$dir/out.txt" 2>&1 \
    || { echo "the next start did not report the crash:"; cat "$dir/out.txt"; exit 1; }
[ ! -e "$report" ] || { echo "the report was left to be reported again"; exit 1; }
[ -f "$dir/data/crash-report.last.txt" ] || { echo "the reported crash report is gone"; exit 1; }

# A third start has nothing to report.
cat > "$dir/third.txt" << 'SCRIPT'
frames 30
expect-log 【CrashCallBack :InitCarshCallBack
expect-no-log 【CrashCallBack :CarshCallBack
quit
SCRIPT
"$bin" --headless --script "$dir/third.txt" --data-dir "$dir/data" > "$dir/out.txt" 2>&1 \
    || { echo "a start after a clean run reported a crash:"; cat "$dir/out.txt"; exit 1; }
echo ok
