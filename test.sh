#!/usr/bin/env bash
# Set up, build (Debug) and run every test through CTest.
# With --sanitize first, the same in build/asan with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer: any finding fails the test that meets it.
# Further arguments go to ctest (e.g. ./test.sh --sanitize -E '^offscreen\.').
set -euo pipefail
cd "$(dirname "$0")"
build=build/debug
options=()
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build=build/asan
    options=(-DSTRATA_SANITIZE=ON)
fi
tools/setup-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSTRATA_BUILD_TESTS=ON "${options[@]}" > /dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
