#!/usr/bin/env bash
# Pictures of the factory's windows for docs/: builds the game (Release) and runs the on-screen window scenario
# offscreen with docs/ as the working folder, so its screenshots land there.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release --target strata -j"$(nproc)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p docs
cd docs
../build/release/app/strata --offscreen --script ../tests/scenarios/offscreen/windows_on_screen.txt --data-dir "$data" --fresh
