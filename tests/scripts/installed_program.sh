#!/bin/bash
# An install puts the program, its assets, a menu entry and an icon in their usual places, and the installed
# program starts and reaches the mine without --assets, also after the install tree is moved elsewhere.
# Usage: installed_program.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$cmake" --install "$build" --prefix "$dir/usr" > /dev/null
for f in bin/strata share/strata/assets/refdata/floor.txt share/applications/strata.desktop \
    share/icons/hicolor/256x256/apps/strata.png; do
    [ -e "$dir/usr/$f" ] || { echo "the install lacks $f"; exit 1; }
done
grep -q '^Exec=strata$' "$dir/usr/share/applications/strata.desktop"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$dir/usr/share/applications/strata.desktop"; fi

printf 'frames 120\nexpect-log SwitchState Main\n' > "$dir/script.txt"
mv "$dir/usr" "$dir/moved"
# Started from another folder, so nothing is found by the current directory.
(cd / && "$dir/moved/bin/strata" --headless --script "$dir/script.txt" --data-dir "$dir/data") > "$dir/out.txt" 2>&1 || {
    cat "$dir/out.txt"
    exit 1
}
if grep "\[error\]" "$dir/out.txt"; then echo "the installed program logged errors"; exit 1; fi
echo "installed program ok"
