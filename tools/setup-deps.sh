#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# As root it uses apt-get; otherwise it names what to install and stops.
set -euo pipefail

PACKAGES=(
    g++ cmake make pkg-config python3
    libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev fonts-dejavu-core
    libgl1-mesa-dri libegl-mesa0 fonts-noto-cjk fonts-thai-tlwg libbullet-dev libnotify4
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
else
    echo "These Debian packages are missing; install them first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
