#!/usr/bin/env bash
# Pictures of the windows for docs/: builds the game (Release) and runs the on-screen scenarios that open
# them offscreen with docs/ as the working folder, so their screenshots land there.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release --target strata -j"$(nproc)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p docs
cd docs
for scenario in windows_on_screen first_mine_floors_6_to_8 first_world_portal game_cleared missions_on_screen \
    spin_and_settings_on_screen shop_on_screen tips_on_screen fly_reward_on_screen first_press_on_screen \
    farm_windows_on_screen reward_plus_on_screen raid_windows_on_screen \
    antique_on_screen; do
    ../build/release/app/strata --offscreen --script "../tests/scenarios/offscreen/$scenario.txt" --data-dir "$data" --fresh
done
