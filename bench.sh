#!/usr/bin/env bash
# Set up, build (Release) and run the benchmarks. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DSTRATA_BUILD_TESTS=OFF -DSTRATA_BUILD_BENCH=ON > /dev/null
cmake --build build/bench --target strata_bench -j"$(nproc)"
exec build/bench/bench/strata_bench "$@"
