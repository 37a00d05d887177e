#!/usr/bin/env bash
# Set up, build (Debug) and run every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-deps.sh
cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DSTRATA_BUILD_TESTS=ON > /dev/null
cmake --build build/debug -j"$(nproc)"
cd build/debug
ctest --output-on-failure -j"$(nproc)" "$@"
