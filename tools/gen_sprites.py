#!/usr/bin/env python3
"""Draws the interface sprites of the atlas "UI" into assets/Atlas/UI/.

Usage:
    python3 tools/gen_sprites.py            write every sprite to assets/Atlas/UI/
    python3 tools/gen_sprites.py --out DIR  write them to another folder
    python3 tools/gen_sprites.py --list     print the sprite names only

One RGBA PNG (straight alpha) per sprite, plus sprites.json listing every
sprite with its size and, for the stretchable panels, buttons and bars, its
9-slice border [left, bottom, right, top] in pixels.

Everything is drawn by the small rasteriser below: shapes are polygons
(circles and rounded corners are flattened finely), filled with the nonzero
or even-odd rule on a 4x4 supersampling grid and box-filtered down to one
coverage value per pixel, then composited. The output is the same, byte for
byte, on every run.

Retune the numbers in the "Parameters" section and run the script again.

Standard library only.
"""
import argparse
import json
import math
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
DEFAULT_OUT = ROOT / "assets" / "Atlas" / "UI"


# =============================================================================
# Parameters
# =============================================================================

SUPERSAMPLE = 4              # samples per pixel along each axis

ICON_SIZE = 96               # icons and emoji, square
MEDAL_SIZE = 96              # prestige medals, square
BUTTON_W, BUTTON_H = 240, 96
PANEL_SIZE = 128
BAR_W, BAR_H = 128, 40
TOAST_W, TOAST_H = 240, 96

# --- Palette -----------------------------------------------------------------
NAVY = "#1E2A44"             # panel body
NAVY_DEEP = "#172036"        # bottom of the body gradient
NAVY_RIM = "#3E5788"         # the lighter rim
NAVY_RIM_TOP = "#5672A8"
NAVY_CELL = "#2B3A5E"        # list cells inside a panel
NAVY_CELL_RIM = "#41578A"
PANEL_OUTLINE = "#0C1322"

GREEN = "#5ED918"            # primary button face
GREEN_DARK = "#21981A"       # its lip, and the face of btn_green_dark
GREEN_OUTLINE = "#0F5212"
BLUE = "#3FA2F2"
BLUE_DARK = "#1E62C4"
BLUE_OUTLINE = "#10336E"
GREY = "#AEB4BF"
GREY_DARK = "#747B88"
GREY_OUTLINE = "#3C414B"
ORANGE = "#FFB02E"
ORANGE_DARK = "#E0701A"
ORANGE_OUTLINE = "#7A3508"
RED = "#FF5B4F"
RED_DARK = "#C9262B"
RED_OUTLINE = "#66100F"

GOLD = "#F7C531"             # coin
GOLD_DARK = "#D98E14"
DIAMOND = "#3DD6F5"
DIAMOND_DARK = "#1C8FD1"
DIAMOND_LIGHT = "#B8F4FF"
PURPLE = "#B46CFF"
PURPLE_DARK = "#6F34C9"
PINK = "#FF6FA8"
WHITE = "#FFFFFF"
PAPER = "#F4EEDD"
PAPER_DARK = "#D5C9A8"
STEEL = "#C9D3E0"
STEEL_DARK = "#8693A8"
WOOD = "#B86B34"
WOOD_DARK = "#7E4220"
SKIN = "#FFD23F"             # emoji faces
SKIN_DARK = "#F29B1D"
INK = "#182033"              # the thick outline of every icon
SHADOW = "#000000"

# --- Shapes ------------------------------------------------------------------
ICON_OUTLINE = 5.0           # outline width of icons, pixels at 96 px
ICON_SHADOW = (0, 3, 3, 0.30)    # dx, dy, blur radius, opacity
PANEL_RADIUS = 24
PANEL_RIM = 6                # rim width inside the outline
PANEL_OUTLINE_W = 3
PANEL_SHADOW = (0, 4, 4, 0.35)
BUTTON_RADIUS = 30
BUTTON_LIP = 9               # the darker band under the face
BUTTON_OUTLINE_W = 4
BUTTON_SHADOW = (0, 3, 3, 0.30)
BUTTON_GLOSS = 0.28          # opacity of the white sheen on the upper face
BAR_RADIUS = 17
TOAST_RADIUS = 28
TOAST_ALPHA = 0.88

# 9-slice borders [left, bottom, right, top]
PANEL_BORDER = [34, 38, 34, 34]
CELL_BORDER = [30, 34, 30, 30]
BUTTON_BORDER = [38, 40, 38, 32]
BAR_BORDER = [20, 22, 20, 20]
TOAST_BORDER = [36, 38, 36, 36]

# Prestige medal tiers, one per level 1..10: (metal, metal dark, ribbon)
MEDAL_TIERS = [
    ("#E39A5C", "#9C5626", "#3FA2F2"),   # bronze
    ("#E39A5C", "#9C5626", "#5ED918"),
    ("#E3EAF2", "#8E9BB0", "#3FA2F2"),   # silver
    ("#E3EAF2", "#8E9BB0", "#5ED918"),
    ("#F7C531", "#C9800E", "#3FA2F2"),   # gold
    ("#F7C531", "#C9800E", "#FF5B4F"),
    ("#FF6B7D", "#B3233A", "#F7C531"),   # ruby
    ("#5BE896", "#16915A", "#F7C531"),   # emerald
    ("#59B0FF", "#1E5CC2", "#F7C531"),   # sapphire
    ("#C98BFF", "#7231C6", "#F7C531"),   # amethyst
]


# =============================================================================
# Rasteriser
# =============================================================================

def rgb(hexstr, a=1.0):
    if isinstance(hexstr, tuple):
        return hexstr
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def signed_area(path):
    s = 0.0
    n = len(path)
    for i in range(n):
        x0, y0 = path[i]
        x1, y1 = path[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return s * 0.5


def oriented(path):
    """The path turning the positive way, so nonzero unions never cancel."""
    return path if signed_area(path) >= 0 else path[::-1]


def arc_points(cx, cy, rx, ry, a0, a1, steps=None):
    """Points from angle a0 to a1 (radians, y down: pi/2 points down)."""
    if steps is None:
        steps = max(8, int(abs(a1 - a0) * max(rx, ry) * 1.2))
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps),
             cy + ry * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]


def ellipse_path(cx, cy, rx, ry):
    n = max(32, int(max(rx, ry) * 2.5))
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def circle_path(cx, cy, r):
    return ellipse_path(cx, cy, r, r)


def rrect_path(x0, y0, x1, y1, r):
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    if r == 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    pts += arc_points(x1 - r, y0 + r, r, r, -math.pi / 2, 0)
    pts += arc_points(x1 - r, y1 - r, r, r, 0, math.pi / 2)
    pts += arc_points(x0 + r, y1 - r, r, r, math.pi / 2, math.pi)
    pts += arc_points(x0 + r, y0 + r, r, r, math.pi, 1.5 * math.pi)
    return pts


def chaikin(points, rounds=2):
    """Rounds an open polyline, keeping its end points."""
    for _ in range(rounds):
        out = [points[0]]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            out.append((0.75 * x0 + 0.25 * x1, 0.75 * y0 + 0.25 * y1))
            out.append((0.25 * x0 + 0.75 * x1, 0.25 * y0 + 0.75 * y1))
        out.append(points[-1])
        points = out
    return points


def stroke_paths(line, width, closed=False, cap=True):
    """Polygons whose union is a round-jointed stroke along `line`."""
    hw = width / 2.0
    pts = list(line)
    if closed:
        pts = pts + [pts[0]]
    polys = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        if ln < 1e-9:
            continue
        nx, ny = -dy / ln * hw, dx / ln * hw
        polys.append(oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                               (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    joints = pts if (cap or closed) else pts[1:-1]
    for (x, y) in joints:
        polys.append(oriented(circle_path(x, y, hw)))
    return polys


class Canvas:
    """Premultiplied RGBA floats; masks are flat lists of per-pixel coverage."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)

    # --- masks -------------------------------------------------------------
    def fill(self, paths, rule="nonzero"):
        w, h, ss = self.w, self.h, SUPERSAMPLE
        rows = [[] for _ in range(h * ss)]
        for path in paths:
            n = len(path)
            for i in range(n):
                x0, y0 = path[i]
                x1, y1 = path[(i + 1) % n]
                if y0 == y1:
                    continue
                d = 1
                if y0 > y1:
                    x0, y0, x1, y1, d = x1, y1, x0, y0, -1
                s0 = max(0, math.ceil(y0 * ss - 0.5))
                s1 = min(h * ss, math.ceil(y1 * ss - 0.5))
                if s0 >= s1:
                    continue
                k = (x1 - x0) / (y1 - y0)
                for sy in range(s0, s1):
                    rows[sy].append((x0 + ((sy + 0.5) / ss - y0) * k, d))
        acc = [0] * (w * h)
        wmax = w * ss
        evenodd = rule == "evenodd"
        for sy, cr in enumerate(rows):
            if not cr:
                continue
            cr.sort()
            base = (sy // ss) * w
            wind = 0
            for j in range(len(cr) - 1):
                wind += cr[j][1]
                if (wind & 1) if evenodd else wind != 0:
                    i0 = max(0, math.ceil(cr[j][0] * ss - 0.5))
                    i1 = min(wmax, math.ceil(cr[j + 1][0] * ss - 0.5))
                    if i0 >= i1:
                        continue
                    p0, p1 = i0 // ss, (i1 - 1) // ss
                    if p0 == p1:
                        acc[base + p0] += i1 - i0
                    else:
                        acc[base + p0] += (p0 + 1) * ss - i0
                        for p in range(p0 + 1, p1):
                            acc[base + p] += ss
                        acc[base + p1] += i1 - p1 * ss
        inv = 1.0 / (ss * ss)
        return [min(1.0, a * inv) for a in acc]

    def stroke(self, line, width, closed=False, cap=True):
        return self.fill(stroke_paths(line, width, closed, cap))

    def rect_mask(self, x0, y0, x1, y1):
        return self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]])

    def blur(self, m, r):
        """Three box passes each way: close to a Gaussian of radius r."""
        if r <= 0:
            return list(m)
        w, h = self.w, self.h
        r = int(r)
        for _ in range(3):
            out = [0.0] * (w * h)
            for y in range(h):
                row = m[y * w:(y + 1) * w]
                s = sum(row[0:r + 1])
                for x in range(w):
                    out[y * w + x] = s / (2 * r + 1)
                    if x + r + 1 < w:
                        s += row[x + r + 1]
                    if x - r >= 0:
                        s -= row[x - r]
            m = out
            out = [0.0] * (w * h)
            for x in range(w):
                s = sum(m[y * w + x] for y in range(0, min(h, r + 1)))
                for y in range(h):
                    out[y * w + x] = s / (2 * r + 1)
                    if y + r + 1 < h:
                        s += m[(y + r + 1) * w + x]
                    if y - r >= 0:
                        s -= m[(y - r) * w + x]
            m = out
        return m

    def shift(self, m, dx, dy):
        w, h = self.w, self.h
        out = [0.0] * (w * h)
        for y in range(h):
            sy = y - dy
            if 0 <= sy < h:
                for x in range(w):
                    sx = x - dx
                    if 0 <= sx < w:
                        out[y * w + x] = m[sy * w + sx]
        return out

    def alpha_mask(self):
        return self.px[3::4]

    # --- painting ------------------------------------------------------------
    def paint(self, m, color, alpha=1.0, under=False):
        """`color` is an (r, g, b, a) tuple or a list of them, one per row."""
        w, px = self.w, self.px
        per_row = isinstance(color, list)
        for i, cov in enumerate(m):
            if cov <= 0.0:
                continue
            c = color[i // w] if per_row else color
            a = cov * alpha * c[3]
            if a <= 0.0:
                continue
            j = i * 4
            if under:
                k = a * (1.0 - px[j + 3])
                px[j] += c[0] * k
                px[j + 1] += c[1] * k
                px[j + 2] += c[2] * k
                px[j + 3] += k
            else:
                k = 1.0 - a
                px[j] = c[0] * a + px[j] * k
                px[j + 1] = c[1] * a + px[j + 1] * k
                px[j + 2] = c[2] * a + px[j + 2] * k
                px[j + 3] = a + px[j + 3] * k

    def vgrad(self, y0, y1, c0, c1):
        out = []
        for y in range(self.h):
            t = 0.0 if y1 == y0 else min(1.0, max(0.0, (y + 0.5 - y0) / (y1 - y0)))
            out.append(mix(c0, c1, t))
        return out

    def drop_shadow(self, params):
        dx, dy, r, opacity = params
        m = self.shift(self.blur(self.alpha_mask(), r), dx, dy)
        self.paint(m, rgb(SHADOW), opacity, under=True)

    # --- output ------------------------------------------------------------
    def png(self):
        w, h, px = self.w, self.h, self.px
        raw = bytearray()
        for y in range(h):
            raw.append(0)
            for x in range(w):
                j = (y * w + x) * 4
                a = px[j + 3]
                if a <= 1e-6:
                    raw += b"\0\0\0\0"
                    continue
                for c in px[j:j + 3]:
                    raw.append(max(0, min(255, int(c / a * 255.0 + 0.5))))
                raw.append(max(0, min(255, int(a * 255.0 + 0.5))))

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def m_union(a, b):
    return [x + y - x * y for x, y in zip(a, b)]


def m_inter(a, b):
    return [x * y for x, y in zip(a, b)]


def m_sub(a, b):
    return [x * (1.0 - y) for x, y in zip(a, b)]


# =============================================================================
# Icon style: every part gets a thick ink outline and a two-tone fill
# =============================================================================

class Icon:
    """Icon drawing in a 100-unit design box mapped onto the sprite."""

    def __init__(self, size=ICON_SIZE):
        self.cv = Canvas(size, size)
        self.k = size / 100.0
        self.ow = ICON_OUTLINE * size / 96.0

    def P(self, pts):
        k = self.k
        return [(x * k, y * k) for x, y in pts]

    def part(self, paths, base, shade=None, split=None, rule="nonzero", outline=True,
             highlight=None):
        """Outline, base fill, darker lower half (below `split`, design units)."""
        cv = self.cv
        paths = [self.P(p) for p in paths]
        fillm = cv.fill(paths, rule)
        if outline:
            om = fillm
            for p in paths:
                om = m_union(om, cv.stroke(p, self.ow * 2, closed=True))
            cv.paint(om, rgb(INK))
        cv.paint(fillm, rgb(base))
        if shade is not None:
            if split is None:
                ys = [y for p in paths for _, y in p]
                split_px = (min(ys) + max(ys)) / 2
            else:
                split_px = split * self.k
            cv.paint(m_inter(fillm, cv.rect_mask(0, split_px, cv.w, cv.h)), rgb(shade))
        if highlight is not None:
            cv.paint(m_inter(fillm, cv.fill([self.P(h) for h in highlight])), rgb(WHITE), 0.45)
        return fillm

    def line(self, pts, width, color, outline=True, smooth=0):
        """A stroked line in design units, with its own ink outline."""
        cv = self.cv
        pts = self.P(chaikin(pts, smooth) if smooth else pts)
        wpx = width * self.k
        if outline:
            cv.paint(cv.stroke(pts, wpx + self.ow * 2), rgb(INK))
        cv.paint(cv.stroke(pts, wpx), rgb(color))

    def flat(self, paths, color, alpha=1.0, rule="nonzero"):
        self.cv.paint(self.cv.fill([self.P(p) for p in paths], rule), rgb(color), alpha)

    def shine(self, cx, cy, rx, ry, alpha=0.55):
        self.flat([ellipse_path(cx, cy, rx, ry)], WHITE, alpha)

    def slash(self):
        """The red bar across an "off" icon."""
        self.line([(20, 20), (80, 80)], 9, RED)

    def done(self):
        self.cv.drop_shadow(ICON_SHADOW)
        return self.cv


# --- Digits, drawn as rounded strokes in a 0..0.6 x 0..1 box ----------------
GLYPHS = {
    "0": [[(0.3, 0.0), (0.56, 0.12), (0.6, 0.5), (0.56, 0.88), (0.3, 1.0),
           (0.04, 0.88), (0.0, 0.5), (0.04, 0.12), (0.3, 0.0)]],
    "1": [[(0.12, 0.2), (0.34, 0.0), (0.34, 1.0)]],
    "2": [[(0.02, 0.22), (0.15, 0.03), (0.38, 0.0), (0.58, 0.15), (0.56, 0.38),
           (0.02, 1.0), (0.6, 1.0)]],
    "3": [[(0.03, 0.1), (0.3, 0.0), (0.55, 0.12), (0.52, 0.38), (0.25, 0.47)],
          [(0.25, 0.47), (0.55, 0.58), (0.6, 0.82), (0.35, 1.0), (0.02, 0.92)]],
    "4": [[(0.46, 1.0), (0.46, 0.0), (0.0, 0.68), (0.62, 0.68)]],
    "5": [[(0.58, 0.0), (0.1, 0.0), (0.05, 0.45), (0.35, 0.38), (0.6, 0.6),
           (0.55, 0.9), (0.3, 1.0), (0.02, 0.9)]],
    "6": [[(0.55, 0.04), (0.3, 0.0), (0.08, 0.2), (0.0, 0.62), (0.1, 0.95), (0.32, 1.0),
           (0.57, 0.88), (0.58, 0.6), (0.35, 0.46), (0.1, 0.55), (0.02, 0.68)]],
    "7": [[(0.0, 0.0), (0.6, 0.0), (0.22, 1.0)]],
    "8": [[(0.3, 0.47), (0.06, 0.34), (0.08, 0.08), (0.3, 0.0), (0.52, 0.08), (0.54, 0.34),
           (0.3, 0.47), (0.02, 0.62), (0.04, 0.9), (0.3, 1.0), (0.56, 0.9), (0.58, 0.62),
           (0.3, 0.47)]],
    "x": [[(0.05, 0.35), (0.55, 1.0)], [(0.55, 0.35), (0.05, 1.0)]],
}
GLYPHS["9"] = [[(0.6 - x, 1.0 - y) for x, y in GLYPHS["6"][0]]]
GLYPH_ADVANCE = 0.82


def draw_text(ic, text, cx, cy, height, color=WHITE, weight=0.2):
    """Digits centred on (cx, cy), design units, white with an ink outline."""
    width = (len(text) - 1) * GLYPH_ADVANCE * height + 0.6 * height
    x = cx - width / 2
    lines = []
    for ch in text:
        for stroke in GLYPHS[ch]:
            pts = [(x + gx * height, cy - height / 2 + gy * height) for gx, gy in stroke]
            lines.append(chaikin(pts, 2) if len(pts) > 3 else pts)
        x += GLYPH_ADVANCE * height
    cv = ic.cv
    wpx = weight * height * ic.k
    om = [0.0] * (cv.w * cv.h)
    fm = [0.0] * (cv.w * cv.h)
    for ln in lines:
        om = m_union(om, cv.stroke(ic.P(ln), wpx + ic.ow * 1.6))
        fm = m_union(fm, cv.stroke(ic.P(ln), wpx))
    cv.paint(om, rgb(INK))
    cv.paint(fm, rgb(color))


# =============================================================================
# Icons
# =============================================================================

def star_path(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_path(cx, cy, s):
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 16, cy - y * s / 16))
    return pts


def coin_at(ic, cx, cy, r):
    ic.part([circle_path(cx, cy, r)], GOLD, GOLD_DARK, split=cy + r * 0.15)
    ic.line(arc_points(cx, cy, r * 0.68, r * 0.68, 0, 2 * math.pi, 48), r * 0.12, GOLD_DARK,
            outline=False)
    ic.part([star_path(cx, cy + r * 0.02, r * 0.42, r * 0.19)], "#FFE27A", outline=False)
    ic.shine(cx - r * 0.45, cy - r * 0.5, r * 0.22, r * 0.13, 0.7)


def icon_coin():
    ic = Icon()
    coin_at(ic, 50, 50, 38)
    return ic.done()


def icon_coin_stack():
    ic = Icon()
    for i in range(4):
        y = 78 - i * 11
        ic.part([rrect_path(14, y - 8, 62, y + 8, 8)], GOLD, GOLD_DARK, split=y + 1)
    coin_at(ic, 64, 58, 26)
    return ic.done()


def diamond_at(ic, cx, cy, s):
    top = cy - 0.55 * s
    mid = cy - 0.18 * s
    bot = cy + 0.75 * s
    outer = [(cx - 0.5 * s, mid), (cx - 0.3 * s, top), (cx + 0.3 * s, top), (cx + 0.5 * s, mid),
             (cx, bot)]
    ic.part([outer], DIAMOND)
    ic.flat([[(cx - 0.5 * s, mid), (cx + 0.5 * s, mid), (cx, bot)]], DIAMOND_DARK)
    ic.flat([[(cx - 0.17 * s, mid), (cx + 0.17 * s, mid), (cx, bot)]], DIAMOND)
    ic.flat([[(cx - 0.3 * s, top), (cx - 0.12 * s, top), (cx - 0.17 * s, mid), (cx - 0.5 * s, mid)]],
            DIAMOND_LIGHT)
    ic.flat([[(cx + 0.12 * s, top), (cx + 0.3 * s, top), (cx + 0.5 * s, mid), (cx + 0.17 * s, mid)]],
            DIAMOND_LIGHT, 0.6)


def icon_diamond():
    ic = Icon()
    diamond_at(ic, 50, 48, 76)
    return ic.done()


# Diamond packs, from a single stone (pack 1) to a heap of six (pack 6): where each stone sits, and its size.
DIAMOND_PACKS = [
    [(50, 48, 70)],
    [(36, 54, 52), (64, 46, 56)],
    [(30, 58, 44), (70, 58, 44), (50, 40, 54)],
    [(28, 62, 40), (72, 62, 40), (40, 38, 42), (62, 34, 46)],
    [(22, 64, 36), (50, 66, 40), (78, 64, 36), (36, 38, 40), (64, 36, 42)],
    [(20, 66, 34), (50, 68, 38), (80, 66, 34), (32, 42, 36), (68, 42, 36), (50, 24, 40)],
]


def diamond_pack(n):
    ic = Icon()
    for cx, cy, size in DIAMOND_PACKS[n - 1]:
        diamond_at(ic, cx, cy, size)
    return ic.done()


def video_screen(ic):
    ic.part([rrect_path(14, 24, 86, 76, 10)], BLUE, BLUE_DARK, split=58)
    ic.part([[(40, 34), (66, 50), (40, 66)]], WHITE, outline=False)


def icon_no_ads():
    ic = Icon()
    # The video screen, struck through.
    video_screen(ic)
    ic.slash()
    return ic.done()


def icon_close():
    ic = Icon()
    ic.part([circle_path(50, 50, 38)], RED, RED_DARK, split=56)
    ic.shine(38, 28, 12, 6, 0.4)
    ic.line([(35, 35), (65, 65)], 11, WHITE, outline=False)
    ic.line([(65, 35), (35, 65)], 11, WHITE, outline=False)
    return ic.done()


def icon_settings():
    ic = Icon()
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * (i + 0.5) / (teeth * 4) - math.pi / 2
        r = 40 if (i % 4) in (1, 2) else 30
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    ic.part([pts, circle_path(50, 50, 13)], STEEL, STEEL_DARK, split=54, rule="evenodd")
    return ic.done()


def icon_shop():
    ic = Icon()
    # A shopping bag with a handle.
    ic.line(arc_points(50, 38, 16, 18, math.pi, 2 * math.pi, 24), 7, PURPLE_DARK)
    ic.part([[(18, 36), (82, 36), (88, 86), (12, 86)]], PINK, "#D9437F", split=66)
    ic.part([star_path(50, 62, 13, 6)], GOLD, outline=False)
    ic.shine(28, 46, 6, 4, 0.5)
    return ic.done()


def icon_mission():
    ic = Icon()
    ic.part([rrect_path(18, 14, 82, 90, 10)], WOOD, WOOD_DARK, split=60)
    ic.part([rrect_path(25, 22, 75, 84, 5)], PAPER, PAPER_DARK, split=70)
    ic.part([rrect_path(36, 8, 64, 24, 6)], STEEL, STEEL_DARK, split=17)
    for i, y in enumerate((38, 54, 70)):
        ic.line([(32, y - 1), (36, y + 3), (43, y - 5)], 4.5, GREEN_DARK, outline=False)
        ic.line([(50, y), (67, y)], 4.5, "#8C8066", outline=False)
    return ic.done()


def icon_achievement():
    ic = Icon()
    ic.line(arc_points(28, 36, 13, 13, math.pi * 0.5, math.pi * 1.5, 20), 6, GOLD_DARK)
    ic.line(arc_points(72, 36, 13, 13, -math.pi * 0.5, math.pi * 0.5, 20), 6, GOLD_DARK)
    cup = [(26, 18), (74, 18), (74, 36)] + arc_points(50, 36, 24, 28, 0, math.pi, 32) + [(26, 36)]
    ic.part([[(44, 60), (56, 60), (58, 76), (42, 76)]], GOLD, GOLD_DARK)
    ic.part([rrect_path(30, 74, 70, 88, 4)], WOOD, WOOD_DARK, split=81)
    ic.part([cup], GOLD, GOLD_DARK, split=44)
    ic.part([star_path(50, 38, 11, 5)], "#FFF1A8", outline=False)
    ic.shine(34, 28, 4, 7, 0.6)
    return ic.done()


def icon_research():
    ic = Icon()
    flask = [(40, 12), (60, 12), (60, 38), (84, 80), (80, 88), (20, 88), (16, 80), (40, 38)]
    ic.part([flask], "#E6F4FF", "#BFD8EE")
    liquid = [(29, 60), (71, 60), (84, 80), (80, 88), (20, 88), (16, 80)]
    ic.flat([liquid], GREEN)
    ic.flat([[(16, 80), (84, 80), (80, 88), (20, 88)]], GREEN_DARK)
    ic.part([rrect_path(34, 8, 66, 18, 4)], STEEL, STEEL_DARK)
    for cx, cy, r in ((40, 72, 4), (56, 68, 3), (50, 78, 2.5)):
        ic.flat([circle_path(cx, cy, r)], WHITE, 0.8)
    ic.shine(46, 30, 2.5, 7, 0.7)
    return ic.done()


def icon_arrow(direction):
    ic = Icon()
    pts = [(18, 50), (52, 16), (52, 34), (84, 34), (84, 66), (52, 66), (52, 84)]
    if direction > 0:
        pts = [(100 - x, y) for x, y in pts]
    ic.part([pts], GREEN, GREEN_DARK, split=52)
    ic.shine(62 if direction > 0 else 38, 40, 12, 3, 0.45)
    return ic.done()


def icon_up():
    ic = Icon()
    pts = [(50, 12), (86, 50), (64, 50), (64, 88), (36, 88), (36, 50), (14, 50)]
    ic.part([pts], GREEN, GREEN_DARK, split=60)
    ic.shine(44, 60, 3, 14, 0.45)
    return ic.done()


def icon_portal():
    ic = Icon()
    ic.part([ellipse_path(50, 50, 32, 40)], PURPLE, PURPLE_DARK, split=56)
    ic.flat([ellipse_path(50, 52, 22, 30)], "#3B1A75")
    ic.flat([ellipse_path(50, 54, 13, 19)], "#8A4DF0")
    ic.flat([ellipse_path(50, 56, 6, 9)], "#E3C8FF")
    for a in range(0, 360, 60):
        r = math.radians(a)
        ic.flat([star_path(50 + 40 * math.cos(r), 50 + 44 * math.sin(r), 5, 2, 4)], "#FFF1A8")
    return ic.done()


def bolt_at(ic, dx=0.0, dy=0.0, s=1.0):
    pts = [(58, 8), (22, 56), (46, 56), (38, 92), (78, 40), (54, 40), (66, 8)]
    pts = [(50 + (x - 50) * s + dx, 50 + (y - 50) * s + dy) for x, y in pts]
    ic.part([pts], GOLD, GOLD_DARK, split=50 + 2 * s + dy)


def icon_boost():
    ic = Icon()
    bolt_at(ic)
    ic.shine(52, 26, 3, 8, 0.6)
    return ic.done()


def icon_collect():
    ic = Icon()
    # A mine cart heaped with gold.
    for cx in (34, 60, 46):
        ic.part([circle_path(cx, 40, 14)], GOLD, GOLD_DARK, split=44)
    ic.part([[(10, 42), (90, 42), (80, 76), (20, 76)]], WOOD, WOOD_DARK, split=60)
    ic.flat([rrect_path(16, 50, 84, 55, 2)], "#D8894D")
    for cx in (32, 68):
        ic.part([circle_path(cx, 80, 9)], "#54596A", "#363A47")
    return ic.done()


def icon_magnet():
    ic = Icon()
    outer = arc_points(50, 46, 36, 36, math.pi, 2 * math.pi, 40)
    inner = arc_points(50, 46, 16, 16, 2 * math.pi, math.pi, 24)
    u = [(14, 78)] + outer + [(86, 78), (66, 78)] + inner + [(34, 78)]
    ic.part([u], RED, RED_DARK, split=40)
    ic.part([[(14, 66), (34, 66), (34, 86), (14, 86)]], STEEL, STEEL_DARK, split=76)
    ic.part([[(66, 66), (86, 66), (86, 86), (66, 86)]], STEEL, STEEL_DARK, split=76)
    bolt_at(ic, 0, 4, 0.32)
    return ic.done()


def icon_hand():
    ic = Icon()
    # A hand pointing up with its index finger, the other fingers curled into the fist: "press here".
    finger = rrect_path(36, 6, 54, 60, 9)
    fist = rrect_path(30, 46, 84, 94, 16)
    thumb = rrect_path(16, 54, 44, 74, 10)
    ic.part([fist, finger, thumb], WHITE, PAPER_DARK, split=82)
    for y in (60, 71):
        ic.line([(58, y), (80, y)], 3, STEEL_DARK, outline=False)
    ic.line([(42, 14), (42, 38)], 3, STEEL, outline=False)
    return ic.done()


def icon_exclaim():
    ic = Icon()
    bubble = circle_path(50, 46, 36)
    ic.part([bubble, [(30, 74), (22, 92), (46, 80)]], GOLD, GOLD_DARK, split=54)
    ic.part([[(44, 22), (56, 22), (53, 54), (47, 54)]], WHITE, outline=False)
    ic.part([circle_path(50, 66, 6)], WHITE, outline=False)
    return ic.done()


def icon_chest():
    ic = Icon()
    ic.part([rrect_path(12, 46, 88, 86, 6)], WOOD, WOOD_DARK, split=68)
    lid = [(12, 48), (12, 36)] + arc_points(50, 36, 38, 22, math.pi, 2 * math.pi, 32) + [(88, 48)]
    ic.part([lid], "#D07A3C", WOOD)
    for x in (24, 76):
        ic.part([[(x - 5, 16), (x + 5, 16), (x + 5, 86), (x - 5, 86)]], GOLD, GOLD_DARK, split=60,
                outline=False)
    ic.flat([[(12, 46), (88, 46), (88, 50), (12, 50)]], INK)
    ic.part([rrect_path(40, 40, 60, 62, 4)], GOLD, GOLD_DARK, split=52)
    ic.flat([circle_path(50, 50, 3), [(48.5, 50), (51.5, 50), (52, 57), (48, 57)]], INK)
    return ic.done()


def icon_news():
    ic = Icon()
    ic.part([rrect_path(22, 16, 88, 86, 6)], PAPER, PAPER_DARK, split=70)
    ic.part([rrect_path(10, 34, 30, 86, 6)], "#E5DCC2", PAPER_DARK, split=70)
    ic.flat([rrect_path(30, 24, 80, 38, 3)], RED)
    ic.flat([rrect_path(30, 44, 52, 64, 2)], "#8FB3D9")
    for y in (46, 54, 62, 72, 78):
        x0 = 56 if y < 66 else 30
        ic.flat([rrect_path(x0, y - 1.5, 80, y + 1.5, 1.5)], "#8C8066")
    return ic.done()


def speaker_at(ic):
    ic.part([[(12, 38), (28, 38), (48, 18), (48, 82), (28, 62), (12, 62)]], STEEL, STEEL_DARK,
            split=52)


def icon_sound(on):
    ic = Icon()
    speaker_at(ic)
    if on:
        ic.line(arc_points(50, 50, 14, 14, -0.9, 0.9, 16), 6, WHITE)
        ic.line(arc_points(50, 50, 28, 28, -0.95, 0.95, 24), 6, WHITE)
    else:
        for outline in (True, False):   # both outlines first, so the cross reads as one shape
            ic.line([(62, 38), (86, 62)], 7, RED, outline=outline)
            ic.line([(86, 38), (62, 62)], 7, RED, outline=outline)
    return ic.done()


def icon_music(on):
    ic = Icon()
    ic.part([[(36, 22), (80, 12), (80, 30), (42, 38)]], BLUE, BLUE_DARK, split=28)
    ic.line([(40, 24), (40, 72)], 7, BLUE)
    ic.line([(77, 16), (77, 64)], 7, BLUE)
    ic.part([ellipse_path(32, 74, 12, 9)], BLUE, BLUE_DARK)
    ic.part([ellipse_path(69, 66, 12, 9)], BLUE, BLUE_DARK)
    if not on:
        ic.slash()
    return ic.done()


def icon_vibrate(on):
    ic = Icon()
    ic.part([rrect_path(32, 12, 68, 88, 8)], "#44506A", "#2E374B", split=50)
    ic.flat([rrect_path(37, 20, 63, 76, 3)], "#8FD5FF")
    ic.flat([circle_path(50, 82, 2.5)], "#8FD5FF")
    if on:
        for s in (-1, 1):
            x = 50 + s * 28
            ic.line([(x, 28), (x + 6 * s, 36), (x, 44), (x + 6 * s, 52), (x, 60), (x + 6 * s, 68)],
                    4.5, WHITE)
    else:
        ic.slash()
    return ic.done()


# --- The spin wheel ------------------------------------------------------------
WHEEL_SIZE = 384             # the wheel face, square
WHEEL_SECTORS = 8            # the spin window lays out one prize per sector
WHEEL_COLOURS = (("#FF6B7D", "#E0475C"), ("#59B0FF", "#3688E0"), ("#FFD04A", "#F2A922"),
                 ("#5BE896", "#2FBF6E"))


def wheel_at(ic, cx, cy, r, sectors, pegs=True):
    """A prize wheel whose first sector is centred straight up; colours alternate around it."""
    step = 2 * math.pi / sectors
    ic.part([circle_path(cx, cy, r)], NAVY_RIM, NAVY, split=cy)
    inner = r * 0.86
    for i in range(sectors):
        a0 = -math.pi / 2 - step / 2 + i * step
        pts = [(cx, cy)] + arc_points(cx, cy, inner, inner, a0, a0 + step, 24)
        face, shade = WHEEL_COLOURS[i % len(WHEEL_COLOURS)]
        ic.flat([pts], face)
        half = [(cx, cy)] + arc_points(cx, cy, inner, inner, a0 + step / 2, a0 + step, 12)
        ic.flat([half], shade, 0.55)
    for i in range(sectors):
        a = -math.pi / 2 - step / 2 + i * step
        ic.line([(cx, cy), (cx + inner * math.cos(a), cy + inner * math.sin(a))], r * 0.025, WHITE,
                outline=False)
    if pegs:
        for i in range(sectors * 2):
            a = -math.pi / 2 - step / 2 + i * step / 2
            px, py = cx + r * 0.93 * math.cos(a), cy + r * 0.93 * math.sin(a)
            ic.flat([circle_path(px, py, r * 0.035)], GOLD if i % 2 == 0 else WHITE)
    ic.part([circle_path(cx, cy, r * 0.16)], GOLD, GOLD_DARK, split=cy + r * 0.03)
    ic.shine(cx - r * 0.05, cy - r * 0.07, r * 0.06, r * 0.035, 0.7)


def icon_spin():
    ic = Icon()
    wheel_at(ic, 50, 54, 38, 6, pegs=False)
    ic.part([[(40, 6), (60, 6), (50, 24)]], RED, RED_DARK, split=12)
    return ic.done()


def icon_ad():
    ic = Icon()
    ic.part([rrect_path(10, 20, 90, 78, 12)], "#44506A", "#2E374B", split=50)
    ic.flat([rrect_path(18, 28, 82, 70, 6)], "#8FD5FF")
    ic.part([[(42, 36), (64, 49), (42, 62)]], WHITE, outline=False)
    ic.line([(38, 86), (62, 86)], 6, "#44506A")
    return ic.done()


def spin_wheel():
    ic = Icon(WHEEL_SIZE)
    wheel_at(ic, 50, 50, 48, WHEEL_SECTORS)
    return ic.done()


def spin_pointer():
    ic = Icon()
    ic.part([[(22, 10), (78, 10), (78, 30), (50, 92), (22, 30)]], RED, RED_DARK, split=40)
    ic.shine(38, 20, 8, 4, 0.5)
    return ic.done()


def icon_antique():
    ic = Icon()
    urn = [(38, 12), (62, 12), (58, 24), (76, 36), (80, 54), (70, 74), (64, 84), (36, 84),
           (30, 74), (20, 54), (24, 36), (42, 24)]
    ic.part([urn], "#4FC29A", "#23876A", split=54)
    ic.line([(24, 46), (76, 46)], 4, "#E6B85C", outline=False)
    ic.line([(26, 62), (74, 62)], 4, "#E6B85C", outline=False)
    ic.part([rrect_path(32, 82, 68, 90, 3)], "#C98B3E", "#8A5A22")
    ic.shine(36, 40, 3, 8, 0.5)
    return ic.done()


# =============================================================================
# Emoji (the guardian's speech bubbles)
# =============================================================================

def face(ic, base=SKIN, shade=SKIN_DARK):
    ic.part([circle_path(50, 50, 40)], base, shade, split=62)
    ic.shine(34, 26, 10, 6, 0.45)


def eyes_dots(ic, y=42, r=5.5):
    for x in (36, 64):
        ic.flat([ellipse_path(x, y, r * 0.8, r * 1.1)], INK)
        ic.flat([circle_path(x - 1.5, y - 2, 1.6)], WHITE)


def emoji(i):
    ic = Icon()
    if i == 0:      # happy
        face(ic)
        eyes_dots(ic)
        ic.line(arc_points(50, 54, 18, 14, 0.35, math.pi - 0.35, 20), 5, INK, outline=False)
    elif i == 1:    # laughing
        face(ic)
        for x in (36, 64):
            ic.line(arc_points(x, 44, 7, 6, math.pi + 0.2, 2 * math.pi - 0.2, 12), 4.5, INK,
                    outline=False)
        mouth = [(28, 56), (72, 56)] + arc_points(50, 56, 22, 20, 0, math.pi, 24)
        ic.flat([mouth], "#7A1E2A")
        ic.flat([ellipse_path(50, 70, 10, 5)], "#FF7A8A")
        ic.flat([[(30, 56), (70, 56), (68, 61), (32, 61)]], WHITE)
    elif i == 2:    # angry
        face(ic, "#FF7A4F", "#D9402B")
        ic.line([(26, 32), (42, 40)], 5, INK, outline=False)
        ic.line([(74, 32), (58, 40)], 5, INK, outline=False)
        eyes_dots(ic, 47, 5)
        ic.line(arc_points(50, 78, 14, 10, math.pi + 0.5, 2 * math.pi - 0.5, 16), 5, INK,
                outline=False)
    elif i == 3:    # sad, with a tear
        face(ic)
        eyes_dots(ic, 44)
        ic.line(arc_points(50, 76, 14, 10, math.pi + 0.4, 2 * math.pi - 0.4, 16), 5, INK,
                outline=False)
        ic.part([[(70, 50)] + arc_points(70, 62, 6, 6, -0.6, math.pi + 0.6, 16)], "#6FD0FF",
                "#2E9BE0", split=64, outline=False)
    elif i == 4:    # surprised
        face(ic)
        for x in (36, 64):
            ic.flat([circle_path(x, 42, 8)], WHITE)
            ic.flat([circle_path(x, 43, 4.5)], INK)
        ic.flat([ellipse_path(50, 68, 8, 10)], "#7A1E2A")
    else:           # in love
        face(ic)
        for x in (36, 64):
            ic.part([heart_path(x, 42, 10)], RED, RED_DARK, split=46, outline=False)
        ic.line(arc_points(50, 56, 16, 12, 0.35, math.pi - 0.35, 20), 5, INK, outline=False)
        ic.flat([ellipse_path(26, 58, 6, 3.5)], "#FF7A8A", 0.7)
        ic.flat([ellipse_path(74, 58, 6, 3.5)], "#FF7A8A", 0.7)
    return ic.done()


# =============================================================================
# Prestige medals
# =============================================================================

def medal(level):
    metal, metal_dark, ribbon = MEDAL_TIERS[level - 1]
    ic = Icon(MEDAL_SIZE)
    rib = rgb(ribbon)
    rib_dark = mix(rib, rgb(INK), 0.35)
    ic.part([[(26, 4), (44, 4), (56, 44), (38, 44)]], rib, rib_dark, split=26)
    ic.part([[(56, 4), (74, 4), (62, 44), (44, 44)]], rib, rib_dark, split=26)
    ic.part([circle_path(50, 60, 34)], metal, metal_dark, split=64)
    ic.part([circle_path(50, 60, 25)], metal_dark, outline=False)
    ic.flat([ellipse_path(50, 60, 25, 25)], mix(rgb(metal), rgb(metal_dark), 0.5), 1.0)
    if level >= 5:
        for a in (-2.3, -0.84):
            ic.flat([star_path(50 + 30 * math.cos(a), 60 + 30 * math.sin(a), 5, 2.2)], WHITE, 0.9)
    ic.shine(36, 40, 8, 4, 0.55)
    draw_text(ic, str(level), 50, 61, 28 if level < 10 else 24)
    return ic.done()


# =============================================================================
# Panels, buttons, bars
# =============================================================================

def panel(body_top, body_bottom, rim_top, rim_bottom, size=PANEL_SIZE, radius=PANEL_RADIUS):
    cv = Canvas(size, size)
    o, r = PANEL_OUTLINE_W, PANEL_RIM
    x0, y0, x1, y1 = 2, 2, size - 2, size - 6
    cv.paint(cv.fill([rrect_path(x0, y0, x1, y1, radius)]), rgb(PANEL_OUTLINE))
    cv.paint(cv.fill([rrect_path(x0 + o, y0 + o, x1 - o, y1 - o, radius - o)]),
             cv.vgrad(y0, y1, rgb(rim_top), rgb(rim_bottom)))
    ins = o + r
    cv.paint(cv.fill([rrect_path(x0 + ins, y0 + ins, x1 - ins, y1 - ins, radius - ins)]),
             cv.vgrad(y0 + ins, y1 - ins, rgb(body_top), rgb(body_bottom)))
    # a thin inner shade under the top rim makes the body read as sunken
    top = cv.fill([rrect_path(x0 + ins, y0 + ins, x1 - ins, y0 + ins + 4, 2)])
    cv.paint(top, rgb(PANEL_OUTLINE), 0.35)
    cv.drop_shadow(PANEL_SHADOW)
    return cv


def button(face, lip, outline, w=BUTTON_W, h=BUTTON_H, radius=BUTTON_RADIUS):
    cv = Canvas(w, h)
    o = BUTTON_OUTLINE_W
    x0, y0, x1, y1 = 2, 2, w - 2, h - 6
    cv.paint(cv.fill([rrect_path(x0, y0, x1, y1, radius)]), rgb(outline))
    cv.paint(cv.fill([rrect_path(x0 + o, y0 + o, x1 - o, y1 - o, radius - o)]), rgb(lip))
    fy1 = y1 - o - BUTTON_LIP
    cv.paint(cv.fill([rrect_path(x0 + o, y0 + o, x1 - o, fy1, radius - o)]),
             cv.vgrad(y0 + o, fy1, mix(rgb(face), rgb(WHITE), 0.18), rgb(face)))
    gloss = rrect_path(x0 + o + 10, y0 + o + 4, x1 - o - 10, y0 + o + (fy1 - y0 - o) * 0.45,
                       (radius - o) * 0.6)
    cv.paint(cv.fill([gloss]), rgb(WHITE), BUTTON_GLOSS)
    cv.drop_shadow(BUTTON_SHADOW)
    return cv


def bar(fill_top, fill_bottom, outline, w=BAR_W, h=BAR_H, gloss=True):
    cv = Canvas(w, h)
    x0, y0, x1, y1 = 2, 2, w - 2, h - 4
    cv.paint(cv.fill([rrect_path(x0, y0, x1, y1, BAR_RADIUS)]), rgb(outline))
    cv.paint(cv.fill([rrect_path(x0 + 3, y0 + 3, x1 - 3, y1 - 3, BAR_RADIUS - 3)]),
             cv.vgrad(y0 + 3, y1 - 3, rgb(fill_top), rgb(fill_bottom)))
    if gloss:
        cv.paint(cv.fill([rrect_path(x0 + 9, y0 + 6, x1 - 9, y0 + 12, 3)]), rgb(WHITE), 0.35)
    cv.drop_shadow((0, 2, 2, 0.25))
    return cv


def toast():
    cv = Canvas(TOAST_W, TOAST_H)
    x0, y0, x1, y1 = 3, 3, TOAST_W - 3, TOAST_H - 7
    cv.paint(cv.fill([rrect_path(x0, y0, x1, y1, TOAST_RADIUS)]), rgb(NAVY_RIM), TOAST_ALPHA)
    cv.paint(cv.fill([rrect_path(x0 + 3, y0 + 3, x1 - 3, y1 - 3, TOAST_RADIUS - 3)]),
             cv.vgrad(y0, y1, rgb("#0F1628"), rgb("#0A101E")))
    cv.drop_shadow((0, 3, 3, 0.3))
    # The whole toast is see-through so the scene shows behind the message.
    px = cv.px
    for i in range(0, len(px), 4):
        if px[i + 3] > 0:
            for c in range(4):
                px[i + c] *= TOAST_ALPHA
    return cv


# =============================================================================
# The sprite list
# =============================================================================

def _variant(fn, *args):
    return lambda: fn(*args)


# name -> (draw function, 9-slice border or None)

# --- The antique dig: its two tools and the light behind a clean antique --------------------
def icon_hammer():
    ic = Icon()
    handle = [(44, 40), (56, 40), (62, 92), (50, 94)]
    ic.part([handle], WOOD, WOOD_DARK)
    head = [(18, 18), (76, 10), (82, 36), (24, 44)]
    ic.part([head], STEEL, STEEL_DARK, split=30)
    ic.flat([[(70, 12), (76, 10), (82, 36), (76, 37)]], STEEL_DARK)
    ic.shine(34, 20, 9, 3, 0.6)
    return ic.done()


def icon_brush():
    ic = Icon()
    ic.part([rrect_path(42, 8, 58, 52, 6)], WOOD, WOOD_DARK)
    ic.part([rrect_path(34, 48, 66, 60, 3)], STEEL, STEEL_DARK)
    bristles = [(32, 60), (68, 60), (74, 92), (26, 92)]
    ic.part([bristles], "#F2D49B", "#C9A56A", split=80)
    for x in (38, 46, 54, 62):
        ic.line([(x, 64), (x + (x - 50) * 0.25, 88)], 1.6, "#B08A50", outline=False)
    return ic.done()


def light_glow():
    """A soft golden light, brightest in the middle: it shines behind a cleaned antique."""
    cv = Canvas(ICON_SIZE * 2, ICON_SIZE * 2)
    n = cv.w
    steps = 32
    for i in range(steps, 0, -1):
        r = n / 2 * i / steps
        cv.paint(cv.fill([circle_path(n / 2, n / 2, r)]), rgb("#FFE27A"), 0.035 + 0.02 * (steps - i) / steps)
    return cv


# --- The CEOs' buildings: headquarters, workshop, survey office, bank -------------------------
def building_windows(ic, cols, rows, x0, y0, w, h, gap, color="#8FD0FF"):
    for r in range(rows):
        for c in range(cols):
            x = x0 + c * (w + gap)
            y = y0 + r * (h + gap)
            ic.flat([rrect_path(x, y, x + w, y + h, 1.5)], color)


def icon_building_hq():
    ic = Icon()
    ic.line([(50, 6), (50, 22)], 3, STEEL_DARK)
    ic.part([[(50, 6), (66, 10), (50, 14)]], RED, outline=False)
    ic.part([rrect_path(28, 20, 72, 90, 4)], BLUE, BLUE_DARK, split=70)
    ic.part([rrect_path(12, 48, 32, 90, 3)], STEEL, STEEL_DARK, split=74)
    ic.part([rrect_path(68, 48, 88, 90, 3)], STEEL, STEEL_DARK, split=74)
    building_windows(ic, 3, 4, 35, 28, 7, 7, 4.5)
    ic.part([rrect_path(42, 76, 58, 90, 2)], WOOD, WOOD_DARK, outline=False)
    for x in (17, 73):
        building_windows(ic, 1, 3, x + 2, 56, 6, 6, 4, "#E6F4FF")
    ic.shine(36, 26, 3, 2, 0.6)
    return ic.done()


def icon_building_workshop():
    ic = Icon()
    ic.part([rrect_path(62, 10, 74, 44, 2)], RED, RED_DARK, split=30)
    body = [(10, 90), (10, 42), (30, 28), (30, 42), (50, 28), (50, 42), (70, 28), (70, 42), (90, 42), (90, 90)]
    ic.part([body], ORANGE, ORANGE_DARK, split=72)
    building_windows(ic, 3, 1, 16, 50, 14, 10, 7)
    ic.part([rrect_path(56, 66, 82, 90, 2)], STEEL, STEEL_DARK, split=80)
    for y in (72, 78, 84):
        ic.flat([rrect_path(58, y - 1, 80, y + 1, 1)], STEEL_DARK)
    gear = star_path(32, 76, 12, 9, n=8)
    ic.part([gear], STEEL, STEEL_DARK, outline=True)
    ic.flat([circle_path(32, 76, 4)], INK)
    return ic.done()


def icon_building_survey():
    ic = Icon()
    roof = [(8, 46), (50, 12), (92, 46)]
    ic.part([rrect_path(16, 42, 84, 90, 3)], PAPER, PAPER_DARK, split=74)
    ic.part([roof], GREEN, GREEN_DARK, split=34)
    # A map on the wall and a compass over the door.
    ic.part([rrect_path(24, 52, 52, 76, 2)], "#8FD0FF", "#5FA8E0", split=68, outline=True)
    ic.line([(27, 70), (34, 60), (40, 66), (49, 56)], 2.4, RED, outline=False)
    ic.part([rrect_path(60, 62, 76, 90, 2)], WOOD, WOOD_DARK, outline=False)
    ic.part([circle_path(68, 52, 7)], WHITE, outline=True)
    ic.flat([[(68, 46), (70.5, 52), (68, 58), (65.5, 52)]], RED)
    return ic.done()


def icon_building_bank():
    ic = Icon()
    ic.part([[(8, 34), (50, 10), (92, 34)]], GOLD, GOLD_DARK, split=28)
    ic.part([rrect_path(12, 32, 88, 40, 2)], STEEL, STEEL_DARK)
    for x in (20, 38, 56, 74):
        ic.part([rrect_path(x, 42, x + 8, 78, 2)], "#E6EDF5", STEEL_DARK, split=70)
    ic.part([rrect_path(10, 78, 90, 90, 2)], STEEL, STEEL_DARK, split=85)
    coin_at(ic, 50, 25, 7)
    return ic.done()


SPRITES = {
    # panels and frames
    "panel_navy": (lambda: panel(NAVY, NAVY_DEEP, NAVY_RIM_TOP, NAVY_RIM), PANEL_BORDER),
    "panel_cell": (lambda: panel(NAVY_CELL, "#24314F", NAVY_CELL_RIM, "#34487A",
                                 radius=18), CELL_BORDER),
    "toast_bg": (toast, TOAST_BORDER),
    # buttons
    "btn_green": (_variant(button, GREEN, GREEN_DARK, GREEN_OUTLINE), BUTTON_BORDER),
    "btn_green_dark": (_variant(button, GREEN_DARK, "#136B12", GREEN_OUTLINE), BUTTON_BORDER),
    "btn_blue": (_variant(button, BLUE, BLUE_DARK, BLUE_OUTLINE), BUTTON_BORDER),
    "btn_grey": (_variant(button, GREY, GREY_DARK, GREY_OUTLINE), BUTTON_BORDER),
    "btn_orange": (_variant(button, ORANGE, ORANGE_DARK, ORANGE_OUTLINE), BUTTON_BORDER),
    "btn_red": (_variant(button, RED, RED_DARK, RED_OUTLINE), BUTTON_BORDER),
    # bars (loading bar, progress and HP fills)
    "bar_bg": (_variant(bar, "#0E1526", "#1B2640", PANEL_OUTLINE, BAR_W, BAR_H, False), BAR_BORDER),
    "bar_fill": (_variant(bar, "#8CF04A", GREEN_DARK, GREEN_OUTLINE), BAR_BORDER),
    "bar_fill_gold": (_variant(bar, "#FFE07A", GOLD_DARK, ORANGE_OUTLINE), BAR_BORDER),
    "bar_fill_blue": (_variant(bar, "#8FD0FF", BLUE_DARK, BLUE_OUTLINE), BAR_BORDER),
    "bar_fill_red": (_variant(bar, "#FF8F80", RED_DARK, RED_OUTLINE), BAR_BORDER),
    # HUD icons
    "icon_coin": (icon_coin, None),
    "icon_diamond": (icon_diamond, None),
    "icon_close": (icon_close, None),
    "icon_settings": (icon_settings, None),
    "icon_shop": (icon_shop, None),
    "icon_mission": (icon_mission, None),
    "icon_achievement": (icon_achievement, None),
    "icon_research": (icon_research, None),
    "icon_upgrade": (icon_up, None),
    "icon_arrow_left": (_variant(icon_arrow, -1), None),
    "icon_arrow_right": (_variant(icon_arrow, 1), None),
    "icon_portal": (icon_portal, None),
    "icon_boost": (icon_boost, None),
    "icon_collect": (icon_collect, None),
    "icon_auto_collect": (icon_magnet, None),
    "icon_chest": (icon_chest, None),
    "icon_news": (icon_news, None),
    "icon_tip": (icon_exclaim, None),
    "icon_hammer": (icon_hammer, None),
    "icon_brush": (icon_brush, None),
    "light_glow": (light_glow, None),
    "icon_spin": (icon_spin, None),
    "icon_ad": (icon_ad, None),
    "spin_wheel": (spin_wheel, None),
    "spin_pointer": (spin_pointer, None),
    "icon_hand": (icon_hand, None),
    # names the game asks for directly
    "coin_02": (icon_coin, None),
    "coin_34": (icon_coin_stack, None),
    "diamond_00": (icon_diamond, None),
    "ads06": (icon_no_ads, None),
    "energy": (icon_boost, None),
    "Bonus_5B": (icon_magnet, None),
    "tip!03": (icon_exclaim, None),
    "chest_16": (icon_chest, None),
    "iconNews": (icon_news, None),
    "Antique": (icon_antique, None),
    "UI_btn_sound_on": (_variant(icon_sound, True), None),
    "UI_btn_sound_off": (_variant(icon_sound, False), None),
    "sound03": (_variant(icon_music, True), None),
    "sound03_off": (_variant(icon_music, False), None),
    "virateOn": (_variant(icon_vibrate, True), None),
    "virateOff": (_variant(icon_vibrate, False), None),
    # icons named in the data tables (hints, research, gift cards)
    "tip_achievement": (icon_achievement, None),
    "tip_mission": (icon_mission, None),
    "tip_research": (icon_research, None),
    "tip_shop": (icon_shop, None),
    "tip_upgrade": (icon_up, None),
    "gift_cash": (icon_coin_stack, None),
    "gift_diamond": (icon_diamond, None),
    "research_cash": (icon_coin_stack, None),
    "research_boost": (icon_boost, None),
    "research_auto": (icon_magnet, None),
    "research_revenue": (icon_up, None),
    "epic_antique": (icon_antique, None),
    "research_price": (icon_coin, None),
    "epic_price": (icon_coin, None),
    "epic_auto": (icon_magnet, None),
    "epic_boost": (icon_boost, None),
    "epic_cost": (icon_research, None),
    "epic_cash": (icon_coin_stack, None),
    # the CEOs' buildings (the CEO table's icons)
    "iconBuiliding1": (icon_building_hq, None),
    "iconBuiliding2": (icon_building_workshop, None),
    "iconBuiliding3": (icon_building_survey, None),
    "iconBuiliding4": (icon_building_bank, None),
}
for _n in range(1, 7):
    SPRITES["diamond_%d" % (12 + _n)] = (_variant(diamond_pack, _n), None)
for _n in range(6):
    SPRITES["emoji%d" % _n] = (_variant(emoji, _n), None)
for _lv in range(1, 11):
    SPRITES["ranking%d" % _lv] = (_variant(medal, _lv), None)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=DEFAULT_OUT, help="output folder")
    ap.add_argument("--list", action="store_true", help="print the sprite list and exit")
    ap.add_argument("--only", nargs="*", help="draw only these sprites (sprites.json untouched)")
    args = ap.parse_args(argv)

    names = sorted(SPRITES)
    if args.only:
        unknown = [n for n in args.only if n not in SPRITES]
        if unknown:
            print("unknown sprite(s): " + ", ".join(unknown), file=sys.stderr)
            return 1
        names = sorted(args.only)
    if not args.list:
        args.out.mkdir(parents=True, exist_ok=True)
    listing = []
    cache = {}
    for name in names:
        fn, border = SPRITES[name]
        if args.list:
            print(name)
            continue
        # Several names share one drawing: draw it once.
        key = fn if not hasattr(fn, "__code__") or fn.__code__.co_freevars == () else None
        if key is not None and key in cache:
            cv = cache[key]
        else:
            cv = fn()
            if key is not None:
                cache[key] = cv
        (args.out / (name + ".png")).write_bytes(cv.png())
        entry = {"name": name, "file": name + ".png", "width": cv.w, "height": cv.h}
        if border is not None:
            entry["border"] = list(border)
        listing.append(entry)
    if args.list:
        return 0
    if not args.only:
        doc = {"atlas": "UI", "borderOrder": ["left", "bottom", "right", "top"], "sprites": listing}
        (args.out / "sprites.json").write_text(json.dumps(doc, indent=2) + "\n", encoding="utf-8")
    print("wrote %d sprites to %s" % (len(listing), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
