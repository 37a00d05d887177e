#!/usr/bin/env bash
# Set up, build (Release) and start the game. Extra arguments go to the game, e.g. ./play.sh --headless --seconds 5
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSTRATA_BUILD_TESTS=OFF > /dev/null
cmake --build build/release --target strata -j"$(nproc)"
exec build/release/app/strata "$@"
