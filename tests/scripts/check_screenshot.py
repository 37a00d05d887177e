#!/usr/bin/env python3
"""Checks a screenshot the way a person would notice a broken screen: each named region must be drawn
(a fair share of its pixels differ from the plain background), not left as background.

usage: check_screenshot.py FILE [--against OTHER] NAME:X0,Y0,X1,Y1 ...
       (fractions of the width and height, origin top-left)
With --against, "drawn" means changed from the same pixels of OTHER (a picture of the same view taken before
something appeared there) instead of differing from the plain background.
"""
import struct
import sys
import zlib

BACKGROUND = (0x1E, 0x2A, 0x44)  # the navy behind the interface


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, width, height, ctype, idat = 8, 0, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError("only 8-bit RGB/RGBA PNGs")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def drawn_share(img, box, other=None):
    width, height, bpp, rows = img
    x0, y0, x1, y1 = int(box[0] * width), int(box[1] * height), int(box[2] * width), int(box[3] * height)
    total = differ = 0
    for y in range(y0, max(y0 + 1, y1)):
        row = rows[min(y, height - 1)]
        for x in range(x0, max(x0 + 1, x1)):
            px = row[min(x, width - 1) * bpp:min(x, width - 1) * bpp + 3]
            ref = BACKGROUND
            if other is not None:
                orow = other[3][min(y, other[1] - 1)]
                ox = min(x, other[0] - 1) * other[2]
                ref = orow[ox:ox + 3]
            total += 1
            if max(abs(px[i] - ref[i]) for i in range(3)) > 24:
                differ += 1
    return differ / total if total else 0.0


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    img = read_png(sys.argv[1])
    args = sys.argv[2:]
    other = None
    if len(args) >= 2 and args[0] == "--against":
        other = read_png(args[1])
        args = args[2:]
    failed = 0
    for spec in args:
        name, coords = spec.split(":")
        box = [float(v) for v in coords.split(",")]
        share = drawn_share(img, box, other)
        ok = share >= 0.2
        print(f"{name}: {share:.0%} drawn {'ok' if ok else 'BROKEN (looks like background)'}")
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
