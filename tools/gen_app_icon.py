#!/usr/bin/env python3
"""Draws the program's desktop icon (packaging/strata.png, 256x256) in the interface's icon style.

Usage:
    python3 tools/gen_app_icon.py            write packaging/strata.png
    python3 tools/gen_app_icon.py --out FILE write it elsewhere

The icon is the game in one picture: bands of rock on a rounded tile, a shaft going down through them, a
diamond and a coin in front. It uses the sprite generator's rasteriser and palette, so it matches the HUD.
The output is the same, byte for byte, on every run. Standard library only.
"""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_sprites as S  # noqa: E402

SIZE = 256
DEFAULT_OUT = HERE.parent / "packaging" / "strata.png"

# Rock bands from the surface down: the layers the mine digs through.
BANDS = ["#7BC74D", "#B07A45", "#8E5D35", "#6C4428", "#4E2F1C"]


def app_icon():
    ic = S.Icon(SIZE)
    tile = S.rrect_path(6, 6, 94, 94, 18)
    ic.part([tile], S.NAVY, S.NAVY_DEEP)
    cv = ic.cv
    tile_mask = cv.fill([ic.P(tile)])
    top, step = 34, 12
    for i, color in enumerate(BANDS):
        y0 = top + i * step
        band = S.m_inter(tile_mask, cv.rect_mask(0, y0 * ic.k, cv.w, (y0 + step) * ic.k))
        cv.paint(band, S.rgb(color))
    # The shaft: a dark cut down the bands, the cage hanging from the headframe's wheel.
    ic.part([S.rrect_path(28, 34, 40, 90, 2)], "#241710")
    ic.line([(34, 20), (34, 72)], 1.4, S.STEEL, outline=False)
    ic.part([S.rrect_path(29.5, 72, 38.5, 84, 2)], S.STEEL, S.STEEL_DARK)
    ic.line([(26, 34), (34, 20), (42, 34)], 2.6, S.STEEL)
    ic.part([S.circle_path(34, 20, 4.5)], S.GOLD, S.GOLD_DARK)
    S.diamond_at(ic, 66, 50, 38)
    S.coin_at(ic, 72, 74, 14)
    return ic.done()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=DEFAULT_OUT, help="output file")
    args = ap.parse_args(argv)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(app_icon().png())
    print("wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
