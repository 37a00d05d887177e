#!/usr/bin/env bash
# A headless run never loads the window, sound and desktop-notification libraries (SDL2, its mixer, the
# notification library and the dozens of libraries behind them): they are opened only when a window or a sound
# device is made or a notification is shown, so a headless start stays short. An
# offscreen run does open SDL2, which shows the check sees what is loaded at run time.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The dynamic loader names every library it maps, the ones opened at run time included.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u || true; }

headless=$(loaded "$bin" --headless --frames 30 --data-dir "$dir/headless")
grep -q 'file=libstdc++' <<< "$headless" || { echo "no loader output to check:"; echo "$headless"; exit 1; }
if grep -E 'file=lib(SDL2|asound|pulse|X11|wayland|notify|glib|gobject)' <<< "$headless"; then
    echo "a headless run loaded the window, sound or notification libraries above"
    exit 1
fi

offscreen=$(loaded "$bin" --offscreen --frames 2 --data-dir "$dir/offscreen")
grep -q 'file=libSDL2-2.0' <<< "$offscreen" || { echo "an offscreen run did not load SDL2:"; echo "$offscreen"; exit 1; }
grep -E 'file=libSDL2_mixer' <<< "$offscreen" && { echo "an offscreen run, which has no sound, loaded the mixer"; exit 1; }
echo ok
