#!/usr/bin/env bash
# Set up, build (Release) and run the benchmarks, then print each figure next to its target. Extra arguments go to
# Google Benchmark (for example --benchmark_filter=BM_LateGame --benchmark_min_time=0.2).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSTRATA_BUILD_TESTS=OFF -DSTRATA_BUILD_BENCH=ON > /dev/null
cmake --build build/bench --target strata_bench -j"$(nproc)"
results=build/bench/bench-results.json
build/bench/bench/strata_bench --benchmark_out="$results" --benchmark_out_format=json "$@"
python3 - "$results" <<'PY'
import json
import sys

US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

# name: (what is compared, the limit, "max" or "min", how the target reads)
TARGETS = {
    "BM_LateGameFrameHeadless": [("us", 33.0, "max", "<= 33 us a frame"),
                                 ("x_real_time", 300.0, "min", ">= 300x real time (goal 500x)")],
    "BM_NewPlayerIdleHeadless": [("us", 16.7, "max", "<= 16.7 us a frame"),
                                 ("x_real_time", 1000.0, "min", ">= 1000x real time")],
    "BM_SceneFrameOffscreen": [("us", 8300.0, "max", "mean <= 8.3 ms"),
                               ("p95_ms", 12.0, "max", "p95 <= 12 ms")],
    "BM_MainScreenOneFloorOffscreen": [("us", 5000.0, "max", "<= 5 ms (HUD only; this frame has the mine too)")],
    "BM_HudOnlyOffscreen": [("us", 5000.0, "max", "<= 5 ms")],
    "BM_StartupToFirstMainFrame": [("us", 30000.0, "max", "<= 30 ms (in-process part only)")],
    "BM_LateGameProgramHeadless": [("x_real_time", 300.0, "min", ">= 300x real time")],
    "BM_ProcessStartToFirstMainFrame": [("median_ms", 30.0, "max", "median <= 30 ms (the whole process, to its first Main frame)")],
}
# "A few us at most" a built floor, read as 3 us.
PER_FLOOR_US = 3.0


def show(value, what):
    if what == "us":
        return f"{value / 1000:.2f} ms" if value >= 1000 else f"{value:.2f} us"
    if what == "x_real_time":
        return f"{value:.0f}x"
    if what.endswith("_ms"):
        return f"{value:.2f} ms"
    return f"{value:g}"


with open(sys.argv[1]) as f:
    runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]

rows = []
frame_us = {}
for b in runs:
    name = b["name"]
    base = name.split("/")[0]
    if b.get("error_occurred"):
        rows.append((name, "skipped: " + b.get("error_message", ""), "", ""))
        continue
    us = b["real_time"] * US[b.get("time_unit", "ns")]
    if base == "BM_FrameByBuiltFloors":
        frame_us[int(name.split("/")[1].split("/")[0])] = us
    checks = TARGETS.get(base)
    if not checks:
        rows.append((name, show(us, "us"), "-", ""))
        continue
    for what, limit, sense, text in checks:
        value = us if what == "us" else b.get(what)
        if value is None:
            rows.append((name, f"no {what}", text, ""))
            continue
        met = value <= limit if sense == "max" else value >= limit
        rows.append((name, show(value, what), text, "met" if met else "NOT MET"))

# The mine on screen holds ten floors; floors past them are in the world's other mines. The first floor also
# starts the mine's production line (products, shelves, drops), which runs once for the mine whatever its floors,
# so a floor's own cost is measured from one built floor on.
ON_SCREEN = 10
if 0 in frame_us and 1 in frame_us:
    rows.append(("first floor, with the mine's line (1 vs 0)", f"{frame_us[1] - frame_us[0]:.2f} us", "-", ""))
if 1 in frame_us:
    for floors in sorted(k for k in frame_us if 1 < k <= ON_SCREEN):
        per = (frame_us[floors] - frame_us[1]) / (floors - 1)
        rows.append((f"per built floor on screen ({floors} vs 1)", f"{per:.2f} us",
                     f"a few us at most (<= {PER_FLOOR_US:g})", "met" if per <= PER_FLOOR_US else "NOT MET"))
if ON_SCREEN in frame_us:
    for floors in sorted(k for k in frame_us if k > ON_SCREEN):
        per = (frame_us[floors] - frame_us[ON_SCREEN]) / (floors - ON_SCREEN)
        rows.append((f"per built floor in other mines ({floors} vs {ON_SCREEN})", f"{per:.2f} us", "-", ""))

if rows:
    heads = ("benchmark", "measured", "target", "")
    widths = [max(len(str(r[i])) for r in rows + [heads]) for i in range(4)]
    print()
    for r in [heads] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
PY
