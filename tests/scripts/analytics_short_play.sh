#!/bin/bash
# A short play leaves its analytics on the machine: analytics.jsonl in the data dir holds one JSON object a line,
# with the progression, design, business and ad events of that play.
# Usage: analytics_short_play.sh STRATA SCRIPT
set -euo pipefail
source "$(dirname "$0")/fresh_dir.sh"
script=$2
"$bin" --headless --script "$script" --data-dir "$dir/data" > "$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; exit 1; }
python3 - "$dir/data/analytics.jsonl" <<'PY'
import json, sys
kinds = set()
with open(sys.argv[1], encoding="utf-8") as f:
    for n, line in enumerate(f, 1):
        try:
            e = json.loads(line)
        except ValueError:
            sys.exit(f"line {n} is not JSON: {line!r}")
        if e.get("service") == "analytics":
            kinds.add(e.get("kind"))
missing = {"progression", "design", "business", "ad"} - kinds
if missing:
    sys.exit("analytics.jsonl lacks: " + ", ".join(sorted(missing)) + " (found " + ", ".join(sorted(kinds)) + ")")
print("analytics events:", ", ".join(sorted(kinds)))
PY
