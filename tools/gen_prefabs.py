#!/usr/bin/env python3
"""Builds the 3D object templates of the factory scene and the assets they use.

Usage:
    python3 tools/gen_prefabs.py           generate everything and write it under assets/
    python3 tools/gen_prefabs.py --check   generate in memory; fail (exit 1) when a committed file
                                           differs or is missing, or when a scene rule is broken
    python3 tools/gen_prefabs.py --out DIR write into another assets folder

What it writes (all paths under assets/):
    Prefab/Env/MainRoot.json        camera rig and the sun
    Prefab/Env/ProductPos.json      where each product model sits inside a window
    Prefab/Env/TxtProxy.json        the advance table of the gain pop-ups' glyphs
    Prefab/Factory/<MapName>.json   one shaft per map row, plus Factory/Transitions (the portal)
    Prefab/Floor/<FloorName>.json   one chamber per world
    Prefab/Product/<key>.json       every product model a floor, a shelf or a card can ask for
    Prefab/Antique/Antique.json     the stone marker that rides on a product
    Prefab/Antique/antique_<i>.json the antique window's dig: the relic in its clods, under its dust
    Prefab/Particles/<name>.json    the scene effects this tool owns (see PARTICLE_NAMES); the interface
                                    effects in that folder are written by hand
    Prefab/Num/<glyph>.json         the 3D glyphs of the gain pop-ups
    Materials/<name>.json           shared materials
    Anim/<name>.json                animator controllers

Frame: x right, y up, z away from the camera (left-handed); Euler angles in degrees, applied
z, then x, then y. The factory root sits at the origin; the camera looks along +z from z -13.05.
Floors hang at (0.156, 7.39 - 0.447 i - (i > 4 ? 0.605 : 0), -10.014), so the chambers face the
camera with their back walls on the plane z = -10.014 and their open fronts at z = -10.4.

Everything is computed from the numbers in the "Layout" section and the tables in
assets/refdata (map, floor, world, antique, units), so the output is the same on every run.

Standard library only.
"""
import argparse
import json
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
DEFAULT_ASSETS = ROOT / "assets"

sys.dont_write_bytecode = True


# =============================================================================
# Layout (world units unless marked "local")
# =============================================================================

FLOOR_X, FLOOR_Z = 0.156, -10.014      # every floor's origin (the back wall plane)
FLOOR_TOP_Y = 7.39                     # floor position 1
FLOOR_HEIGHT = 0.447
FLOOR_GAP = 0.605                      # extra drop below the fifth floor
FLOOR_COUNT = 10

CHAMBER_LEFT, CHAMBER_RIGHT = -0.76, 0.50   # floor-local x; the left side opens on the product line
CHAMBER_HALF_H = FLOOR_HEIGHT / 2
CHAMBER_DEPTH = 0.386                        # floor-local z from the back wall (0) to the open front
BELT_TOP = -0.12                             # floor-local y of the belt surface
PRODUCT_SIZE = 0.08
PRODUCT_LANE_Z = -0.16                       # floor-local z of the products on the belt
BELT_START_X, BELT_END_X = 0.33, -0.70       # products enter at the machine, leave towards the line
GUARD_X, GUARD_HINT_Y = -0.48, 0.14          # the guard post stands at the front, left of the panel's middle
# Gain pop-ups appear EARN_OFFSET_X right of the "coinCount" anchor and rise 0.11 (Anim/CoinCount): centred
# between the level plate and the upgrade button, over the belt, so the panel does not cover them.
EARN_OFFSET_X = 0.22
EARN_X, EARN_Y = -0.30, -0.09
LAMP_X = 0.36                                 # the chamber lamp hangs right of the panel, over the machine

SHAFT_FRONT_Z = -10.40                 # the cut face of the ground
GROUND_Y = 7.96                        # surface top
SURFACE_BOTTOM = FLOOR_TOP_Y + FLOOR_HEIGHT / 2   # the ground's underside meets floor 1's ceiling
WORLD_BOTTOM = 1.0

# Product line: shelves live in a frame rotated (180, 0, 0), so their local -y is world up; the
# scale maps the 3300 local units of the chain onto the stack (local 3240 -> y 2.50, -60 -> y 8.31)
# and the +-4.5 / +-1 drop offsets onto +-0.18 / -+0.04 world units.
LINE_POS = (-0.83, 8.2, -10.1)
LINE_EULER = (180.0, 0.0, 0.0)
LINE_SCALE = (0.04, 0.00176, 0.04)
LINE_SPAWN_Y, LINE_UP_LIMIT, LINE_BACK_LIMIT, LINE_DOWN_LIMIT = 3240.0, -60.0, -8.0, 375.0
SHAFT_LEFT, SHAFT_RIGHT = -1.06, CHAMBER_LEFT + FLOOR_X   # the elevator well beside the floors

# Collector cart (world): the drop rules treat y <= 8.1 as the ground and stop a drop's sideways
# motion outside x (-0.6, 0.8), z (-9, -7.4), so the bed sits above 8.1 and the walls stand inside
# those bounds.
DROP_BOUNDS = (-0.6, 0.8, -9.0, -7.4)
DROP_GROUND_Y = 8.1
DROP_GONE_Y = 7.3
CART_POS = (0.15, GROUND_Y, -8.2)
CART_INNER = (-0.25, 0.55, -8.6, -7.8)      # inner faces of the walls
CART_BED_TOP = 8.17
CART_WALL_TOP = 8.33

# The carrier rides this path (world points) for 4 s from the shelf hand-off to above the cart.
CARRIER_PATH = [(-0.83, 8.30560, -9.78), (-0.79, 8.46, -9.42), (-0.55, 8.56, -8.9), (-0.15, 8.55, -8.2)]
DROP_FORCE_X = (0.45 * 80, 1.3 * 80)   # the push a drop gets off the carrier's end (one 0.02 s step)
FIXED_STEP = 0.02

# Drill rig: the code parks it at (EnvRoot.x + 0.166, 8.05 - 0.447 d - (d > 4 ? 0.61 : 0), z) for
# depth d; its bit reaches 0.76 below that point, into the half-dug layer under the last floor.
DRILL_POS = (0.166, 8.05, -10.2)
DRILL_TIP = -0.76
DRILL_FX_Y = -0.74
LEVELUP_OFFSET = (0.0, 0.6, -0.7)      # where the code puts a new drill's effect, from the drill model's origin
LEVELUP_AT = (0.0, -0.45, -0.25)       # where the burst shows: on the housing's top, in front of the rig

CAMERA_POS = (-0.112, 8.38, -13.05)
CAMERA_X_RANGE = (-0.65, 1.6)
SCREEN = (540, 960)
CAMERA_FOV = 56.0

FACTORY_UI_POS = (0.14, 7.28, -11.14)
FACTORY_UI_SCALE = 0.002
FLOOR_UI_SCALE = 0.0025
MIN_TEXT_PIXELS = 13.0                 # smallest legible glyph height on the reference screen

PRODUCT_WINDOW_SIZE = 1.0              # a product model is this many units across in a window


# =============================================================================
# Small maths: Euler z-x-y, affine transforms
# =============================================================================

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def euler_matrix(e):
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


class Affine:
    """p_world = m * p + t, with m = rotation * scale."""

    def __init__(self, m=None, t=(0.0, 0.0, 0.0)):
        self.m = m or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.t = tuple(t)

    @staticmethod
    def trs(pos, euler, scale):
        r = euler_matrix(euler)
        m = [[r[i][j] * scale[j] for j in range(3)] for i in range(3)]
        return Affine(m, pos)

    def then(self, child):
        """This transform applied after the child's (parent * child)."""
        return Affine(mat_mul(self.m, child.m), self.point(child.t))

    def point(self, p):
        v = mat_vec(self.m, p)
        return tuple(v[i] + self.t[i] for i in range(3))

    def vector(self, v):
        return mat_vec(self.m, v)


def vsub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def vlen(a):
    return math.sqrt(sum(x * x for x in a))


# =============================================================================
# JSON output: deterministic, compact where it stays readable
# =============================================================================

def clean(v):
    """Rounds floats so reruns and platforms agree byte for byte."""
    if isinstance(v, float):
        r = round(v, 5)
        if r == 0:
            return 0
        if r == int(r) and abs(r) < 1e9:
            return int(r)
        return r
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    return v


def dump(value):
    def inline(v):
        return json.dumps(v, separators=(", ", ": "), ensure_ascii=True)

    def walk(v, depth):
        pad = " " * depth
        flat = inline(v)
        node_like = isinstance(v, dict) and ("children" in v or "components" in v or "states" in v)
        if not isinstance(v, (dict, list)) or (len(flat) + depth <= 120 and not node_like):
            return flat
        if isinstance(v, list):
            if not v:
                return "[]"
            inner = [walk(x, depth + 1) for x in v]
            return "[\n" + ",\n".join(pad + " " + s for s in inner) + "\n" + pad + "]"
        if not v:
            return "{}"
        inner = [inline(k) + ": " + walk(x, depth + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(pad + " " + s for s in inner) + "\n" + pad + "}"

    return walk(clean(value), 0) + "\n"


# =============================================================================
# Tables
# =============================================================================

def read_table(assets, name):
    path = assets / "refdata" / (name + ".txt")
    lines = [ln.rstrip("\n").rstrip("\r") for ln in path.read_text(encoding="utf-8").splitlines()]
    lines = [ln for ln in lines if ln and not ln.startswith("#")]
    header = lines[0].split("\t")
    return [dict(zip(header, ln.split("\t"))) for ln in lines[1:]]


class Tables:
    def __init__(self, assets):
        self.maps = read_table(assets, "map")
        self.floors = read_table(assets, "floor")
        self.worlds = read_table(assets, "world")
        self.antiques = read_table(assets, "antique")
        self.units = read_table(assets, "units")
        self.soldiers = read_table(assets, "soldier")
        self.floor_by_id = {int(r["FloorID"]): r for r in self.floors}
        self.map_by_id = {int(r["Index"]): r for r in self.maps}

    def world_of(self, factory):
        for w in self.worlds:
            if int(w["StartFactory"]) <= factory <= int(w["EndFactory"]):
                return int(w["Index"])
        return 0

    def world_rank(self, factory):
        """1 for the first world of the table, 2 for the next, ..."""
        wid = self.world_of(factory)
        ids = sorted(int(w["Index"]) for w in self.worlds)
        return ids.index(wid) + 1 if wid in ids else 1

    def floor_names(self):
        seen = []
        for m in self.maps:
            if m["FloorName"] not in seen:
                seen.append(m["FloorName"])
        return seen


def card_keys(t):
    """Every "{type of floor f}_{card id}" a floor card can produce.

    A card floor (positions 6-10) offers its own product, the one of the floor above it in the
    same factory (position 10 wraps to 1), and those two of the same positions in the neighbour
    factory of the same world (the next one, or the previous one for the last factory). A
    candidate equal to the card the floor below chose shows the floor below's own product
    instead, so that product is reachable too whenever the floor below could have chosen it."""
    rows = t.floor_by_id

    def pid(f):
        return int(rows[f]["ProductID"]) if f in rows else 0

    def has_card(f):
        return f in rows and (f % 10 == 0 or f % 10 > 5)

    possible = {}
    keys = set()
    for f in sorted(rows):
        if not has_card(f):
            continue
        nxt = f - 9 if f % 10 == 0 else f + 1
        up = f + 10
        offset = 0
        if up in rows and len(rows) >= up and t.world_of(int(rows[up]["Factory"])) == t.world_of(int(rows[f]["Factory"])):
            offset = 10
        elif f - 10 in rows:
            offset = -10
        cur = f + offset if offset else 0
        nxt_other = nxt + offset if offset else 0
        raw = {pid(x) for x in (f, nxt, cur, nxt_other)} - {0}
        cards = set(raw)
        below = f - 1 if f % 10 != 1 and has_card(f - 1) else None
        if below is not None and raw & possible.get(below, set()):
            cards.add(pid(below))
        possible[f] = cards
        if int(rows[f]["Factory"]) not in t.map_by_id:
            raise SystemExit(f"floor {f}: its factory has no map row, so its cards have no product type")
        for c in cards:
            keys.add(f'{rows[f]["ProductType"]}_{c}')
    return keys


def belt_keys(t):
    return {f'{r["ProductType"]}_{r["ProductID"]}' for r in t.floors}


def replace_keys(t):
    return {f'MineralReplace_{int(r["AntiqueIndex"])}' for r in t.antiques}


TYPE_ORDER = {"Mineral": 0, "Mineral2": 1, "Mineral3": 2, "MineralReplace": 3}


def key_sort(k):
    typ, _, num = k.rpartition("_")
    return (TYPE_ORDER.get(typ, 9), typ, int(num))


def reachable_keys(t):
    return sorted(belt_keys(t) | card_keys(t) | replace_keys(t), key=key_sort)


def placement_key(k):
    """Windows place every "Mineral3_" model with the entry of "Mineral3_1"."""
    return "Mineral3_1" if "Mineral3_" in k else k


def glyph_names(t):
    chars = list("0123456789+x")
    for r in t.units:
        for c in r["Part"]:
            if c not in chars:
                chars.append(c)
    return ["dot" if c == "." else c for c in chars] + ["dot"]


# =============================================================================
# Template building blocks
# =============================================================================

def is_zero(v):
    return all(abs(x) < 1e-9 for x in v)


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def node(name, pos=None, euler=None, scale=None, comps=(), children=(), active=True, layer=None, tag=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if pos is not None and not is_zero(pos):
        n["position"] = list(pos)
    if euler is not None and not is_zero(euler):
        n["euler"] = list(euler)
    if scale is not None and not all(abs(x - 1) < 1e-9 for x in scale):
        n["scale"] = list(scale)
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def renderer(shape, color=None, material=None, shader=None):
    f = {"mesh": shape}
    if material:
        f["material"] = material
    else:
        f["color"] = color
        if shader and shader != "Lit":
            f["shader"] = shader
    return comp("MeshRenderer", **f)


def mesh(name, shape, pos, size, color=None, euler=None, material=None, shader=None, comps=(), children=(),
         active=True):
    return node(name, pos, euler, size, [renderer(shape, color, material, shader)] + list(comps), children, active)


def box(name, lo, hi, color=None, material=None, shader=None, shape="box", comps=(), children=()):
    """A box between two corners (no rotation)."""
    c = tuple((a + b) / 2 for a, b in zip(lo, hi))
    s = tuple(abs(b - a) for a, b in zip(lo, hi))
    return mesh(name, shape, c, s, color, None, material, shader, comps, children)


def occluding(n):
    """Marks a node's box or quad as an occluder: a large opaque piece the renderer may skip what it hides behind."""
    for c in n.get("components", []):
        if c["type"] == "MeshRenderer":
            c.setdefault("fields", {})["occluder"] = True
    return n


def group(name, children, pos=None, euler=None, scale=None, active=True, comps=()):
    return node(name, pos, euler, scale, comps, children, active)


def up_frame(name, pos, children, comps=(), active=True):
    """An object whose local z points up: scaling its z to 0 squashes everything onto its base."""
    return node(name, pos, (-90, 0, 0), None, comps, children, active)


def up_box(name, width, depth, height, color, shape="box", material=None, shader=None):
    """A box standing on the base of an up_frame (frame x = world x, frame y = towards the camera)."""
    return mesh(name, shape, (0, 0, height / 2), (width, depth, height), color, None, material, shader)


def up_cylinder(name, radius, height, color, z0=0.0, material=None, shader=None):
    """A cylinder standing on the base of an up_frame (its own axis turned onto the frame's z)."""
    return mesh(name, "cylinder", (0, 0, z0 + height / 2), (radius * 2, height, radius * 2), color, (90, 0, 0),
                material, shader)


# --- interface ---------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    """Centre anchors and pivot are the engine's defaults, so only departures from them are written."""
    f = {}
    anchor_max = anchor_max or anchor
    if tuple(anchor) != (0.5, 0.5) or tuple(anchor_max) != (0.5, 0.5):
        f.update(anchorMin=list(anchor), anchorMax=list(anchor_max))
    if tuple(pivot) != (0.5, 0.5):
        f["pivot"] = list(pivot)
    if tuple(pos) != (0, 0):
        f["anchoredPosition"] = list(pos)
    f["sizeDelta"] = list(size)
    return comp("RectTransform", **f)


def ui(name, pos, size, comps=(), children=(), active=True, stretch=False):
    r = rect((0, 0), (0, 0), (0, 0), (1, 1)) if stretch else rect(pos, size)
    return node(name, comps=[r] + list(comps), children=children, active=active)


def image(sprite, color=None, kind="Simple", hits=False, **extra):
    f = {"sprite": "Atlas/UI/" + sprite, "type": kind}
    if color:
        f["color"] = color
    if not hits:
        f["raycastTarget"] = False
    f.update(extra)
    return comp("Image", **f)


def text(value, size, color="#FFFFFF", align="MiddleCenter", outline=True):
    # One line that shrinks to its box: translations and large amounts are longer than the English design text.
    f = {"text": value, "fontSize": size, "alignment": align, "wrap": False, "color": color, "raycastTarget": False,
         "bestFit": True, "minFontSize": max(8, size // 2)}
    if outline:
        f.update(outline=True, outlineColor="#1B1F2BE6", outlineWidth=2)
    return comp("Text", **f)


def button(name, pos, size, sprite, children=(), color=None, active=True, kind="Simple"):
    return ui(name, pos, size, [image(sprite, color, kind, hits=True), comp("Button")], children, active)


def label(name, pos, size, value, font, color="#FFFFFF", align="MiddleCenter", active=True, lang=False):
    comps = [text(value, font, color, align)]
    if lang:
        comps.append(comp("LangProxy"))
    return ui(name, pos, size, comps, active=active)


def world_canvas(name, pos, scale, size, children, active=True, euler=None):
    return node(name, pos, euler, (scale, scale, scale),
                [rect((0, 0), size), comp("Canvas", renderMode="WorldSpace")], children, active)


# The emitter's own defaults; only departures from them are written.
PARTICLE_DEFAULTS = dict(duration=1.0, startLifetime=1.0, loop=False, playOnEnable=True, startSpeed=1.0,
                         startSize=0.1, startColor="#FFFFFF", endColor="#FFFFFF00", endSizeScale=1.0, rate=10, burst=0,
                         shape="Cone", shapeRadius=0.0, coneAngle=25, gravity=0.0, maxParticles=100, worldSpace=True)


def particle(keep=(), **fields):
    """`keep` names fields written even at their default (the timings the pool recycles an effect by)."""
    base = dict(startSpeed=0.5, startSize=0.03, maxParticles=60)   # small scene effects unless told otherwise
    base.update(fields)
    return comp("ParticleSystem", **{k: v for k, v in base.items() if k in keep or PARTICLE_DEFAULTS.get(k) != v})


# =============================================================================
# Palettes
# =============================================================================

def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgb_hex(c, alpha=None):
    s = "#" + "".join(f"{max(0, min(255, round(x * 255))):02X}" for x in c)
    if alpha is not None:
        s += f"{max(0, min(255, round(alpha * 255))):02X}"
    return s


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


def shade(c, f):
    """f < 0 darkens towards black, f > 0 lightens towards white."""
    return mix(c, "#000000", -f) if f < 0 else mix(c, "#FFFFFF", f)


class Theme:
    def __init__(self, key, soil_top, soil_bottom, back, accent, accent2, grass, metal, blocky=False,
                 sky="#8FD0F2", hill="#7FC15A"):
        self.key = key
        self.soil = [mix(soil_top, soil_bottom, i / (FLOOR_COUNT - 1)) for i in range(FLOOR_COUNT)]
        self.back = back
        self.accent = accent
        self.accent2 = accent2
        self.grass = grass
        self.metal = metal
        self.blocky = blocky
        self.sky = sky
        self.hill = hill
        self.band = shade(mix(soil_top, soil_bottom, 0.5), -0.35)
        self.bedrock = shade(soil_bottom, -0.35)
        self.dirt = shade(soil_top, -0.1)


# One look per world, in table order: warm copper, sandstone and amber, block caverns with
# crystals, slate and steel, violet depths with gold.
THEMES = [
    Theme("copper", "#C08A55", "#4E3020", "#5E4331", "#D9863C", "#F2C14E", "#78C04A", "#8A9099"),
    Theme("amber", "#E0AE6A", "#6B3A1C", "#6A4426", "#F5A623", "#FFD56B", "#A7C957", "#9A8F84", hill="#B5C96A"),
    Theme("crystal", "#8E6A46", "#45434F", "#3F3B4A", "#45E0D2", "#B58CFF", "#5CB844", "#8D8F99", blocky=True),
    Theme("iron", "#8C8479", "#2F2C31", "#3E3B40", "#7FA6C9", "#C0643A", "#6DAA4A", "#9AA4AE", hill="#6FA85A"),
    Theme("star", "#7B5A8E", "#24163A", "#2E2140", "#F2C94C", "#E05FD0", "#67C29B", "#A59BB5",
          sky="#9CC9F5", hill="#6DBF9A"),
]


def theme_for_world(rank):
    return THEMES[(rank - 1) % len(THEMES)]


# Product colour by floor position, richer deeper: copper, iron, silver, gold, ruby, emerald,
# sapphire, amethyst, diamond, obsidian.
TIER_COLOURS = ["#D07A3A", "#8E98A3", "#DCE3EA", "#F5C332", "#E0304A", "#22B866", "#2F6FE8", "#A050E0",
                "#AEEFFF", "#3A2A4E"]
WORLD_TINT = [None, ("#F5A623", 0.22), ("#FFFFFF", 0.18), ("#7A8696", 0.2), ("#E05FD0", 0.18)]

DRILL_SPARKS = ["#FFB23E", "#FF6A2B", "#5FE6FF", "#D36BFF", "#F4F8FF"]     # by depth group
DRILL_SPARKS2 = ["#FFE08A", "#FFC04D", "#B8F6FF", "#FFB2F2", "#9FD8FF"]


# =============================================================================
# Materials and animator controllers
# =============================================================================

def materials():
    return {
        "White": {"shader": "Unlit", "color": "#FFFFFF"},
        "platform_up1": {"shader": "Lit", "color": "#A9B1BC"},
        "platform_down1": {"shader": "Lit", "color": "#5E6570"},
        "Sparks": {"shader": "Unlit", "color": DRILL_SPARKS[0]},
        "Sparks2": {"shader": "Unlit", "color": DRILL_SPARKS2[0]},
        "Crack": {"shader": "Dissolve", "color": "#2A2430", "floats": {"_DissolveCutoff": 1}},
    }


def keys3(track_keys):
    return [[round(t, 4)] + list(v) for t, v in track_keys]


def anim_state(name, length, tracks=(), loop=False, speed=1.0):
    s = {"name": name, "length": length}
    if loop:
        s["loop"] = True
    if speed != 1.0:
        s["speed"] = speed
    s["tracks"] = [{"path": p, "property": prop, "keys": keys3(k)} for p, prop, k in tracks]
    return s


def show_idle(show, idle, default="Idle"):
    return {"defaultState": default, "states": [idle, show],
            "transitions": [{"from": "Any", "to": "Show", "trigger": "Show"},
                            {"from": "Any", "to": "Idle", "trigger": "Idle"}]}


def belt_slats():
    """Cleats riding the belt towards the product line, evenly spread over one loop."""
    n, period = 6, 2.0
    span = BELT_START_X - BELT_END_X
    tracks = []
    for i in range(n):
        phase = i / n
        x0 = BELT_START_X - span * phase
        t_wrap = period * (1 - phase)
        ks = [(0.0, (x0, 0, 0))]
        if t_wrap < period:
            ks += [(t_wrap - 0.001, (BELT_END_X, 0, 0)), (t_wrap, (BELT_START_X, 0, 0))]
        ks.append((period, (x0 if t_wrap < period else BELT_END_X, 0, 0)))
        tracks.append((f"slat{i}", "position", ks))
    return anim_state("Run", period, tracks, loop=True)


def controllers():
    spin = lambda path, sec, axis=1, turns=1: (path, "euler", [
        (0.0, (0, 0, 0)), (sec, tuple(360 * turns if k == axis else 0 for k in range(3)))])
    c = {}
    c["Drill"] = show_idle(
        anim_state("Show", 0.24, [spin("Bit", 0.24, 1, -1),
                                  ("Body", "position", [(0, (0, 0, 0)), (0.06, (0.004, 0.003, 0)),
                                                        (0.12, (-0.004, 0, 0)), (0.18, (0, 0.003, 0)),
                                                        (0.24, (0, 0, 0))])], loop=True),
        anim_state("Idle", 2.4, [spin("Bit", 2.4, 1, -1)], loop=True))
    c["Collector"] = show_idle(
        anim_state("Show", 0.5, [spin(f"Root/Wheel{i}", 0.5, 2, -1) for i in range(4)], loop=True),
        anim_state("Idle", 1.0))
    c["CoinCount"] = {
        "defaultState": "Idle",
        "states": [anim_state("Idle", 0.1, [("Text (M3D)", "scale", [(0, (0, 0, 0))])]),
                   anim_state("Show", 1.0, [("Text (M3D)", "scale", [(0, (0.4, 0.4, 0.4)), (0.12, (1.15, 1.15, 1.15)),
                                                                    (0.22, (1, 1, 1)), (1.0, (1, 1, 1))]),
                                            ("Text (M3D)", "position", [(0, (0, 0, 0)), (1.0, (0, 0.11, 0))])])],
        "transitions": [{"from": "Any", "to": "Show", "trigger": "Show"}]}
    c["FloorShow"] = {
        "defaultState": "Show",
        "states": [anim_state("Show", 0.36, [("", "scale", [(0, (0.92, 0.05, 1)), (0.22, (1.02, 1.06, 1)),
                                                           (0.36, (1, 1, 1))])]),
                   anim_state("Idle", 1.0)],
        "transitions": [{"from": "Show", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}]}
    c["Belt"] = {"defaultState": "Run", "states": [belt_slats()], "transitions": []}
    c["GuardHint"] = show_idle(
        anim_state("Show", 0.8, [("", "scale", [(0, (1, 1, 1)), (0.4, (1.25, 1.25, 1.25)), (0.8, (1, 1, 1))]),
                                 ("", "position", [(0, (0, GUARD_HINT_Y, 0)), (0.4, (0, GUARD_HINT_Y + 0.025, 0)),
                                                   (0.8, (0, GUARD_HINT_Y, 0))])],
                   loop=True),
        anim_state("Idle", 1.0, [("", "scale", [(0, (1, 1, 1))]), ("", "position", [(0, (0, GUARD_HINT_Y, 0))])]))
    c["OilPump"] = {"defaultState": "Pump", "transitions": [], "states": [anim_state("Pump", 1.6, [
        ("Beam", "euler", [(0, (0, 0, 14)), (0.8, (0, 0, -14)), (1.6, (0, 0, 14))]),
        ("Sphere", "position", [(0, (0.06, 0.07, -0.03)), (0.8, (0.06, 0.095, -0.03)), (1.6, (0.06, 0.07, -0.03))])],
        loop=True)]}
    c["Machine"] = {"defaultState": "Work", "transitions": [], "states": [anim_state("Work", 0.8, [
        ("Press", "position", [(0, (0, 0.0, 0)), (0.3, (0, -0.035, 0)), (0.4, (0, -0.035, 0)), (0.8, (0, 0.0, 0))]),
        spin("Gear", 0.8, 2, 1)], loop=True)]}
    # The antique window's tools: the hammer punches on "Hit"; the brush scrubs on "Brush" until "Idle".
    c["AntiqueHammer"] = {
        "defaultState": "Idle",
        "states": [anim_state("Idle", 0.1, [("", "scale", [(0, (1, 1, 1))])]),
                   anim_state("Hit", 0.25, [("", "scale", [(0, (1, 1, 1)), (0.1, (1.3, 0.8, 1)), (0.25, (1, 1, 1))])])],
        "transitions": [{"from": "Any", "to": "Hit", "trigger": "Hit"},
                        {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}]}
    c["AntiqueBrush"] = {
        "defaultState": "Idle",
        "states": [anim_state("Idle", 0.1, [("", "scale", [(0, (1, 1, 1))])]),
                   anim_state("Brush", 0.3, [("", "scale", [(0, (1, 1, 1)), (0.15, (0.88, 1.08, 1)),
                                                            (0.3, (1, 1, 1))])], loop=True)],
        "transitions": [{"from": "Any", "to": "Brush", "trigger": "Brush"},
                        {"from": "Any", "to": "Idle", "trigger": "Idle"}]}
    c["TeachBob"] = {"defaultState": "Bob", "transitions": [], "states": [anim_state("Bob", 0.7, [
        ("", "position", [(0, (0, 0.09, 0)), (0.35, (0, 0.12, 0)), (0.7, (0, 0.09, 0))])], loop=True)]}
    c.update(farm_controllers())
    return c


# =============================================================================
# Camera rig
# =============================================================================

HIDDEN_FROM_SCENE_CAMERA = ["UI", "Miner", "Stone", "StoneHide", "Dust", "Soldier", "Farm"]


def main_root():
    camera = node("Main Camera", CAMERA_POS, tag="MainCamera", comps=[comp(
        "Camera", orthographic=False, fieldOfView=CAMERA_FOV, nearClip=0.1, farClip=60.0, depth=0, clear="Color",
        backgroundColor="#8FD0F2", excludeLayers=HIDDEN_FROM_SCENE_CAMERA)])
    # The sun travels down and away from the viewer, so the faces turned to the camera are lit.
    light = node("Directional Light", (0, 12, -14), (48, -28, 0), comps=[comp(
        "Light", color="#FFF0D8", intensity=1.05, ambient="#8E93AA", fog=True, fogColor="#A8D8F0",
        fogStart=7.0, fogEnd=38.0)])
    return node("MainRoot", children=[camera, light])


# =============================================================================
# Floor chamber ("Prefab/Floor/<FloorName>")
# =============================================================================

SLAB_TOP = -0.18          # floor-local y of the walking surface
CEILING = CHAMBER_HALF_H
FRONT = -CHAMBER_DEPTH


def slot_y(i):
    return FLOOR_TOP_Y - i * FLOOR_HEIGHT - (FLOOR_GAP if i > 4 else 0.0)


def floor_ui(th):
    """The panel on the belt: 400 x 100 canvas units at 0.0025, i.e. 1.0 x 0.25 world units."""
    gold = "#F7C531"
    stars = [ui(f"star{i + 1}", (-36 + 18 * i, 0), (16, 16), [image("coin_02", "#39435CCC")],
                [ui("on", (0, 0), (16, 16), [image("coin_02")])]) for i in range(5)]
    left = [
        ui("plate", (-150, 4), (106, 90), [image("panel_navy", "#FFFFFFD0")]),
        # The level's text ends where the prestige medal begins, so a long level text shrinks instead of
        # running under it.
        ui("level", (-166, 30), (64, 26), [text("Lv 1", 22, align="MiddleLeft")],
           [ui("IconMedal", (48, 0), (26, 26), [image("ranking1")], active=False)]),
        ui("stars", (-150, 6), (96, 18), children=stars),
        ui("fillBg", (-150, -20), (92, 12), [image("bar_bg")],
           [ui("fill", (0, 0), (92, 12), [image("bar_fill", kind="Filled", fillMethod="Horizontal", fillOrigin=0,
                                                 fillAmount=0)])]),
    ]
    coin_fx = ui("FX_getCoin2", (0, 0), (0, 0), children=[
        ui("getcash", (0, 0), (0, 0), [particle(duration=0.6, startLifetime=0.8, playOnEnable=False, startSpeed=0.7,
                                                 startSize=0.025, startColor=gold, endColor="#F7C53100", rate=0,
                                                 burst=14, coneAngle=40, gravity=0.35)])])
    middle = [
        label("TextEfficiency", (-8, 26), (170, 32), "0/s", 26, gold),
        button("btnOilUnlock", (-8, -14), (110, 30), "btn_blue",
               [label("txtDes", (0, 0), (104, 26), "UNLOCK", 16, lang=True)], active=False),
        button("btnOilStart", (-8, -14), (110, 30), "btn_green",
               [label("txtDes", (0, 0), (104, 26), "Start", 16, lang=True)], active=False),
        ui("OilTime", (-8, -14), (110, 30), [image("toast_bg")],
           [label("txtDes", (0, 0), (104, 26), "20:00", 18)], active=False),
    ]
    right = [
        button("btnUpgrade", (128, 4), (136, 62), "btn_grey", [
            # Room for the longest price ("999.99K", about 102 units at size 22) beside the coin.
            ui("icon", (-53, 0), (24, 24), [image("icon_coin")]),
            label("Text", (12, 0), (104, 40), "0", 22),
            coin_fx], color="#5ED918FF"),
        button("btnReset", (128, 4), (136, 62), "btn_orange", [
            ui("icon", (0, 0), (36, 36), [image("icon_upgrade")])], active=False),
        ui("Guide", (128, 4), (136, 62), children=[
            ui("Click", (40, -24), (44, 44), [image("icon_hand")])], active=False),
    ]
    return world_canvas("productLineUI", (-0.25, 0.09, FRONT + 0.026), FLOOR_UI_SCALE, (400, 100),
                        left + middle + right)


def machine_step(th, level):
    """The crusher at the head of the belt; each step model is a richer build of it."""
    body_c = [th.metal, th.accent, th.accent, th.accent2, "#F2C94C"][level - 1]
    trim = shade(body_c, -0.35)
    h = 0.16 + 0.012 * level
    parts = [
        box("body", (-0.065, 0, -0.085), (0.07, h, 0.085), body_c, shape="bevelBox"),
        box("foot", (-0.075, 0, -0.095), (0.08, 0.02, 0.095), trim),
        box("chute", (-0.105, 0.045, -0.05), (-0.06, 0.06, 0.05), shade(th.metal, -0.2)),
        mesh("hopper", "cone", (0.0, h + 0.035, 0), (0.1, 0.07, 0.1), shade(body_c, 0.15), (180, 0, 0)),
        group("Press", [box("head", (-0.04, h - 0.05, -0.098), (0.04, h - 0.02, -0.086), shade(th.metal, 0.25))]),
        group("Gear", [mesh("wheel", "cylinder", (0, 0, 0), (0.06, 0.012, 0.06), th.metal, (90, 0, 0))] + [
            mesh(f"tooth{k}", "box", (0.036 * math.cos(k * math.pi / 3), 0.036 * math.sin(k * math.pi / 3), 0),
                 (0.014, 0.014, 0.01), shade(th.metal, -0.2)) for k in range(6)], pos=(0.02, 0.07, -0.093)),
    ]
    if level >= 2:
        parts.append(box("band", (-0.066, h * 0.55, -0.086), (0.071, h * 0.55 + 0.014, 0.086), th.accent2))
    if level >= 3:
        parts += [mesh("chimney", "cylinder", (0.045, h + 0.03, 0.05), (0.03, 0.06, 0.03), trim),
                  mesh("gauge", "cylinder", (-0.03, h - 0.05, -0.088), (0.026, 0.004, 0.026), "#F4F4F4", (90, 0, 0))]
    if level >= 4:
        parts += [mesh("lamp", "sphere", (-0.04, h + 0.012, -0.06), (0.022, 0.022, 0.022), "#FF5A4A", shader="Unlit"),
                  box("trim", (-0.068, 0.02, -0.088), (0.073, 0.03, 0.088), "#F2C94C")]
    if level >= 5:
        parts.append(mesh("crystal", "octahedron", (0.0, h + 0.085, 0), (0.045, 0.06, 0.045), th.accent2,
                          shader="Unlit"))
    return group(f"Level{level}", parts, pos=(BELT_START_X + 0.1, SLAB_TOP, -0.17), active=(level == 1),
                 comps=[comp("Animator", controller="Anim/Machine")])


def belt_plane(th):
    length = BELT_START_X - BELT_END_X + 0.06
    mid = (BELT_START_X + BELT_END_X) / 2
    parts = [
        mesh("belt", "box", (mid, -0.012, 0), (length, 0.024, 0.11), "#34363C"),
        mesh("railFront", "box", (mid, -0.008, -0.062), (length, 0.03, 0.012), shade(th.metal, -0.15)),
        mesh("railBack", "box", (mid, -0.008, 0.062), (length, 0.03, 0.012), shade(th.metal, -0.15)),
        mesh("rollerA", "cylinder", (BELT_START_X + 0.03, -0.012, 0), (0.03, 0.12, 0.03), th.metal, (90, 0, 0)),
        mesh("rollerB", "cylinder", (BELT_END_X - 0.03, -0.012, 0), (0.03, 0.12, 0.03), th.metal, (90, 0, 0)),
    ]
    for x in (BELT_END_X + 0.05, mid, BELT_START_X - 0.05):
        parts.append(box(f"leg{len(parts)}", (x - 0.01, SLAB_TOP - BELT_TOP, 0.03), (x + 0.01, -0.024, 0.05),
                         shade(th.metal, -0.3)))
    parts += [group(f"slat{i}", [mesh("bar", "box", (0, 0.002, 0), (0.012, 0.006, 0.1), "#5A5E68")])
              for i in range(6)]
    return group("Plane", parts, pos=(0, BELT_TOP, PRODUCT_LANE_Z),
                 comps=[comp("Animator", controller="Anim/Belt", speed=1.0)])


def oil_parts(th):
    pump_x = -0.22
    oil_c = "#2A2231"
    lock = group("oilLock", [
        mesh("stub", "cylinder", (0, 0.04, 0), (0.05, 0.08, 0.05), th.metal),
        mesh("cap", "cylinder", (0, 0.085, 0), (0.07, 0.014, 0.07), "#D8473A"),
        box("sign", (-0.05, 0.0, -0.03), (0.05, 0.03, -0.026), "#F2C94C"),
    ], pos=(pump_x, SLAB_TOP, -0.06), active=False)
    unlock = group("oilUnlock", [
        box("base", (-0.07, 0, -0.04), (0.07, 0.02, 0.04), shade(th.metal, -0.3)),
        box("mast", (-0.008, 0.02, -0.008), (0.008, 0.11, 0.008), th.metal),
        group("Beam", [box("bar", (-0.08, -0.008, -0.01), (0.08, 0.008, 0.01), th.accent),
                       box("head", (-0.1, -0.03, -0.012), (-0.07, 0.01, 0.012), shade(th.accent, -0.25))],
              pos=(0, 0.115, 0)),
        mesh("Piple", "cylinder", (0.06, 0.22, 0.0), (0.024, 0.4, 0.024), shade(th.metal, -0.1), active=False),
        mesh("Sphere", "sphere", (0.06, 0.07, -0.03), (0.03, 0.03, 0.03), oil_c),
        up_frame("OilTank003", (-0.05, 0.02, -0.01), [
            up_cylinder("oil", 0.026, 0.035, oil_c), up_cylinder("ring", 0.028, 0.004, th.accent2, z0=0.031)]),
        group("FX_getCoin2", [node("getcash", comps=[particle(
            duration=0.6, startLifetime=0.8, playOnEnable=False, startSpeed=0.6, startSize=0.025,
            startColor="#F7C531", endColor="#F7C53100", rate=0, burst=10, coneAngle=35, gravity=0.3)])],
              pos=(0, 0.16, -0.08)),
    ], pos=(pump_x, SLAB_TOP, -0.05), active=False, comps=[comp("Animator", controller="Anim/OilPump")])
    return [lock, unlock]


def guard_post(th):
    shield = "#3D7BE0"
    img = group("imgSoldier", [
        mesh("shield", "cylinder", (0, 0, 0), (0.06, 0.01, 0.06), shield, (90, 0, 0), shader="Unlit"),
        mesh("emblem", "octahedron", (0, 0, -0.007), (0.03, 0.03, 0.008), "#F7C531", shader="Unlit"),
    ], pos=(0, GUARD_HINT_Y, 0), comps=[comp("Animator", controller="Anim/GuardHint")])
    guard = group("Guard", [
        box("post", (-0.012, 0, -0.012), (0.012, 0.12, 0.012), shade(th.metal, -0.2)),
        box("flag", (0.012, 0.085, -0.004), (0.05, 0.115, 0.004), "#E8483A"),
        img])
    return node("btnGuard", (GUARD_X, SLAB_TOP, -0.3),
                comps=[comp("SoldierClickProxy"), comp("BoxCollider", center=[0, 0.1, 0], size=[0.16, 0.2, 0.14])],
                children=[node("SoldierPos"), guard])


def chamber_shell(th):
    """Walls, slab and ceiling: always drawn, so a chamber never pops when its contents are culled."""
    back = th.back
    width = CHAMBER_RIGHT - CHAMBER_LEFT
    cx = (CHAMBER_LEFT + CHAMBER_RIGHT) / 2
    parts = [
        # The floor object's own quad covers x -0.5..0.5 of the back wall; this strip finishes it.
        occluding(mesh("backLeft", "quad", ((CHAMBER_LEFT - 0.5) / 2, 0, 0), (-0.5 - CHAMBER_LEFT, FLOOR_HEIGHT, 1),
                       back)),
        # Not an occluder: those are drawn after the rest, and the front of the slab must keep losing to the front
        # of wallRight, which lies in the same plane.
        box("slab", (CHAMBER_LEFT, -CHAMBER_HALF_H, FRONT), (CHAMBER_RIGHT, SLAB_TOP - 0.004, 0),
            material="Materials/platform_down1"),
        box("plate", (CHAMBER_LEFT + 0.01, SLAB_TOP - 0.004, FRONT + 0.01), (CHAMBER_RIGHT - 0.01, SLAB_TOP, -0.01),
            material="Materials/platform_up1"),
        box("ceiling", (CHAMBER_LEFT, CEILING - 0.028, FRONT), (CHAMBER_RIGHT, CEILING, 0), shade(back, -0.3)),
        box("wallRight", (CHAMBER_RIGHT - 0.02, -CHAMBER_HALF_H, FRONT), (CHAMBER_RIGHT, CEILING, 0),
            shade(back, -0.15)),
        # Beam, pipe and lamp keep to the ceiling and the right-hand corner, clear of the panel's texts.
        box("beam", (CHAMBER_LEFT, CEILING - 0.044, -0.012), (CHAMBER_RIGHT, CEILING - 0.028, -0.004),
            shade(back, -0.4)),
        box("pillarLeft", (CHAMBER_LEFT, SLAB_TOP, FRONT), (CHAMBER_LEFT + 0.022, CEILING - 0.028, FRONT + 0.022),
            shade(th.accent, -0.3)),
        box("pillarRight", (CHAMBER_RIGHT - 0.044, SLAB_TOP, FRONT), (CHAMBER_RIGHT - 0.022, CEILING - 0.028,
                                                                      FRONT + 0.022), shade(th.accent, -0.3)),
        mesh("lampHolder", "cylinder", (LAMP_X, CEILING - 0.04, -0.12), (0.012, 0.024, 0.012), "#2B2B30"),
        mesh("lamp", "sphere", (LAMP_X, CEILING - 0.058, -0.12), (0.028, 0.028, 0.028), "#FFE4A3", shader="Unlit"),
        mesh("pipe", "cylinder", (cx, CEILING - 0.037, -0.03), (0.018, width, 0.018), shade(th.metal, -0.25),
             (0, 0, 90)),
    ]
    rng = Lcg(hash_name(th.key + "shell"))
    for k in range(5):
        x = CHAMBER_LEFT + 0.08 + rng.next() * (width - 0.2)
        s = 0.025 + rng.next() * 0.025
        parts.append(mesh(f"rock{k}", "bevelBox", (x, SLAB_TOP + s * 0.4, -0.03 - rng.next() * 0.03),
                          (s * 1.4, s, s), shade(back, 0.12 + rng.next() * 0.1), (0, rng.next() * 90, 0)))
    if th.blocky:
        # Block-tile back wall: a checker of slightly different shades just in front of the wall.
        tile = FLOOR_HEIGHT / 3
        n = int(round(width / tile))
        for col in range(n):
            for row in range(3):
                if (col + row) % 2:
                    x = CHAMBER_LEFT + (col + 0.5) * width / n
                    y = -CHAMBER_HALF_H + (row + 0.5) * tile
                    parts.append(mesh(f"tile{col}_{row}", "quad", (x, y, -0.001), (width / n, tile, 1),
                                      shade(back, 0.08)))
    return group("Shell", parts)


def floor_template(name, th):
    road = group("road", [
        floor_ui(th),
        node("OilPos", (-0.2, 0.0, FRONT + 0.02)),
        belt_plane(th),
        node("JumpPos", (0.05, SLAB_TOP, -0.32)),
    ] + oil_parts(th) + [group("Level", [machine_step(th, k) for k in range(1, 6)])])
    lane_y = BELT_TOP + PRODUCT_SIZE / 2
    root = group("Root", [
        node("StartPoint", (BELT_START_X, lane_y, PRODUCT_LANE_Z)),
        node("TargetPoint", (BELT_END_X, lane_y, PRODUCT_LANE_Z)),
        node("Products"),
        node("coinCount", (EARN_X - EARN_OFFSET_X, EARN_Y, FRONT + 0.01)),
        road,
    ])
    platform = mesh("platform06", "cylinder", (GUARD_X, SLAB_TOP + 0.006, -0.3), (0.2, 0.012, 0.2),
                    shade(th.metal, 0.1))
    return occluding(node(name, comps=[
        renderer("quad", th.back),
        comp("VisibleProxy"),
        comp("Animator", enabled=False, controller="Anim/FloorShow"),
    ], children=[root, chamber_shell(th), guard_post(th), platform, node("AirSupport", (0.36, 0.1, -0.52))]))


class Lcg:
    """A tiny deterministic generator for scattering props."""

    def __init__(self, seed):
        self.s = seed & 0x7FFFFFFF or 1

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF


def hash_name(s):
    h = 2166136261
    for ch in s.encode("utf-8"):
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


# =============================================================================
# Factory shaft ("Prefab/Factory/<MapName>")
# =============================================================================

STACK_LEFT = FLOOR_X + CHAMBER_LEFT      # world x of the floors' open side
STACK_RIGHT = FLOOR_X + CHAMBER_RIGHT
STACK_BACK = -10.02                      # soil fills the chamber volume in front of the back wall
WALL_BACK = -9.5
EDGE_LEFT, EDGE_RIGHT = -3.4, 3.8


def factory_ui():
    """The unlock panel at the next floor's slot: 420 x 130 canvas units at 0.002 (0.84 x 0.26)."""
    def panel():
        return ui("bg", (0, 0), (420, 130), [image("panel_navy", "#FFFFFFE8", "Sliced")])

    def cost_button(name, sprite, hand=False):
        children = [ui("icon", (-92, 2), (48, 48), [image("icon_coin")]),
                    label("Text", (24, 0), (180, 64), "0", 34)]
        if hand:
            # The guide's hand on a new player's first press.
            children.append(ui("Click", (96, -40), (72, 72), [image("icon_hand")], active=False))
        return button(name, (10, 0), (270, 84), sprite, children, kind="Sliced")

    lock = ui("Lock", (0, 0), (420, 130), children=[panel(), cost_button("btnUpgrade", "btn_green", hand=True)])
    permit = ui("BuildingPermit", (0, 0), (420, 130), children=[panel(), cost_button("btnUpgrade", "btn_blue")])
    pending = ui("BuildingPermitPending", (0, 0), (420, 130), active=False, children=[
        panel(),
        label("TextEfficiency", (0, 44), (400, 30), "PERMIT PENDING", 22, "#BFD3FF"),
        label("TextTime", (0, 8), (400, 40), "0:00:00", 32),
        button("btnSkip", (-100, -38), (180, 52), "btn_blue", [
            label("Text", (0, 0), (170, 44), "Free", 24, lang=True)]),
        button("btnDiamond", (100, -38), (180, 52), "btn_green", [
            ui("icon", (-58, 0), (36, 36), [image("icon_diamond")]),
            label("Text", (18, 0), (120, 44), "0", 26)]),
    ])
    time_lock = ui("TimeLock", (0, 0), (420, 130), active=False, children=[permit, pending])
    return world_canvas("FactoryUI", FACTORY_UI_POS, FACTORY_UI_SCALE, (420, 130), [lock, time_lock])


def soil_layers(th, active=True):
    width = CHAMBER_RIGHT - CHAMBER_LEFT
    depth = STACK_BACK - SHAFT_FRONT_Z
    cz = (STACK_BACK + SHAFT_FRONT_Z) / 2
    cx = (STACK_LEFT + STACK_RIGHT) / 2

    def specks(i, height, tag):
        rng = Lcg(hash_name(f"{th.key}{tag}{i}"))
        out = []
        for k in range(4):
            s = 0.03 + rng.next() * 0.03
            x = -width / 2 + 0.08 + rng.next() * (width - 0.16)
            z = 0.03 + rng.next() * (height - 0.07)
            out.append(mesh(f"stone{k}", "bevelBox", (x, depth / 2 + 0.004, z), (s * 1.5, 0.02, s),
                            shade(th.soil[i], -0.25 if k % 2 else 0.15)))
        return out

    full, half = [], []
    for i in range(FLOOR_COUNT):
        base = (cx, slot_y(i) - CHAMBER_HALF_H, cz)
        full.append(up_frame(f"layer{i}", base, [occluding(up_box("earth", width, depth, FLOOR_HEIGHT, th.soil[i]))] +
                             specks(i, FLOOR_HEIGHT, "f")))
        half.append(up_frame(f"half{i}", base, [
            occluding(up_box("earth", width, depth, CHAMBER_HALF_H, shade(th.soil[i], -0.06)))] +
            specks(i, CHAMBER_HALF_H, "h")))
    return group("soil", [group("soil", full), group("soilHalf", half)], active=active)


def mc_soil(th):
    """Block-column soil: each layer is a row of blocks with a dissolving crack shell."""
    width = CHAMBER_RIGHT - CHAMBER_LEFT
    depth = STACK_BACK - SHAFT_FRONT_Z
    cz = (STACK_BACK + SHAFT_FRONT_Z) / 2
    cx = (STACK_LEFT + STACK_RIGHT) / 2
    layers = []
    n = 4
    for i in range(FLOOR_COUNT):
        blocks = []
        for b in range(n):
            x = -width / 2 + (b + 0.5) * width / n
            c = shade(th.soil[i], 0.07 if (b + i) % 2 else -0.05)
            blocks.append(occluding(mesh(f"block{b}", "box", (x, 0, FLOOR_HEIGHT / 2),
                                         (width / n - 0.004, depth, FLOOR_HEIGHT - 0.004), c)))
            if i >= 3 and (b * 7 + i) % 3 == 0:
                ore = th.accent if i % 2 else th.accent2
                blocks.append(mesh(f"ore{b}", "box", (x + 0.05, depth / 2 + 0.003, FLOOR_HEIGHT * 0.55),
                                   (0.06, 0.012, 0.06), ore, shader="Unlit"))
        blocks.append(mesh("Crack", "box", (0, 0, FLOOR_HEIGHT / 2), (width + 0.01, depth + 0.01, FLOOR_HEIGHT + 0.004),
                           material="Materials/Crack", active=False))
        layers.append(up_frame(f"block{i}", (cx, slot_y(i) - CHAMBER_HALF_H, cz), blocks))
    return group("MCsoil", layers)


def color_proxy(name, idle):
    """A drill effect: sparks whose shared colours follow the drilling depth."""
    flare = 1.3 if idle else 2.0
    sparks = node("Sparks", comps=[
        renderer("octahedron", material="Materials/Sparks"),
        particle(duration=1.0, startLifetime=0.35 if idle else 0.45, loop=True, startSpeed=0.5 if idle else 1.1,
                 startSize=0.016 if idle else 0.022, startColor="#FFE2A0", endColor="#FF8A3000",
                 rate=8 if idle else 45, shape="Sphere", shapeRadius=0.4, gravity=0.6, maxParticles=80)],
        scale=(flare, flare * 0.5, flare))
    sparks2 = node("Sparks2", euler=(0, 45, 0), comps=[
        renderer("cylinder", material="Materials/Sparks2"),
        particle(duration=1.0, startLifetime=0.25, loop=True, startSpeed=0.3 if idle else 0.8, startSize=0.012,
                 startColor="#FFFFFF", endColor="#FFFFFF00", rate=4 if idle else 25, shape="Sphere",
                 shapeRadius=0.3, gravity=0.3)],
        scale=(flare * 1.6, 0.15, flare * 1.6))
    children = [sparks, sparks2]
    if idle:
        children.append(node("dust", comps=[particle(
            duration=1.0, startLifetime=1.2, loop=True, startSpeed=0.08, startSize=0.05, startColor="#9C7A5CAA",
            endColor="#9C7A5C00", endSizeScale=2.0, rate=5, shape="Sphere", shapeRadius=0.5, gravity=-0.02)]))
    return node(name, (0, DRILL_FX_Y, 0), scale=(0.1, 0.1, 0.1), active=False,
                comps=[comp("ColorProxy", Color1Arr=DRILL_SPARKS, Color2Arr=DRILL_SPARKS2)], children=children)


def drill_model(index, th):
    body_c = [th.accent, "#D8473A"][index]
    band_c = ["#2F3138", "#F2C94C"][index]
    bit_c = ["#B8BEC8", "#F2C94C"][index]
    r = [0.085, 0.1][index]
    body = group("Body", [
        mesh("housing", "cylinder", (0, -0.5, 0), (r * 2, 0.12, r * 2), body_c),
        mesh("cap", "cylinder", (0, -0.436, 0), (r * 2.2, 0.012, r * 2.2), band_c),
        mesh("band", "cylinder", (0, -0.54, 0), (r * 2.05, 0.016, r * 2.05), band_c),
        mesh("light", "sphere", (0, -0.48, -r), (0.024, 0.024, 0.012), "#7CF7FF" if index else "#FFE06A",
             shader="Unlit"),
    ] + ([mesh("fin0", "box", (-r - 0.015, -0.5, 0), (0.03, 0.09, 0.02), band_c),
          mesh("fin1", "box", (r + 0.015, -0.5, 0), (0.03, 0.09, 0.02), band_c)] if index else []))
    bit = group("Bit", [
        mesh("cone", "cone", (0, -0.1, 0), (0.11 if index == 0 else 0.13, 0.2, 0.11 if index == 0 else 0.13), bit_c,
             (180, 0, 0)),
    ] + [mesh(f"flute{k}", "box", (0.03 * math.cos(k * 2.1), -0.07 - 0.03 * k, 0.03 * math.sin(k * 2.1)),
              (0.012, 0.05, 0.025), shade(bit_c, -0.3), (0, -k * 120, 20)) for k in range(3)],
        pos=(0, -0.56, 0))
    anim = comp("Animator", controller="Anim/Drill")
    if index == 0:
        # The first model keeps its animator on a child "Root".
        return group("Drill_0", [group("Root", [body, bit], comps=[anim])])
    return group(f"Drill_{index}", [body, bit], comps=[anim], active=False)


def drill_rig(th):
    # The cap over the bore hole: the code resets its local scale to one when it shows it and shrinks it to
    # nothing when the first floor is dug, so its own transform is unscaled and the plate lives in a child.
    cap_y = GROUND_Y - DRILL_POS[1] + 0.025
    part = group("Part", [
        group("DrillTop", [
            group("drill00", [
                mesh("plate", "bevelBox", (0, 0, 0), (0.34, 0.05, 0.34), th.metal),
                mesh("hatch", "cylinder", (0, 0.028, 0), (0.16, 0.008, 0.16), shade(th.metal, -0.25)),
                mesh("handle", "box", (0, 0.036, 0), (0.1, 0.012, 0.02), th.accent2),
            ], pos=(0, cap_y, 0)),
        ]),
        group("drill2", [
            mesh("collar", "cylinder", (0, -0.45, 0), (0.26, 0.03, 0.26), shade(th.metal, -0.2)),
            box("braceL", (-0.15, -0.47, -0.015), (-0.12, -0.39, 0.015), shade(th.metal, -0.3)),
            box("braceR", (0.12, -0.47, -0.015), (0.15, -0.39, 0.015), shade(th.metal, -0.3)),
        ], active=False),
    ])
    models = group("DrillModle", [drill_model(0, th), drill_model(1, th)])
    idle = group("DrillIdleRoot", [color_proxy("Idle_0", True), color_proxy("Idle_1", True)])
    run = group("DrillRoot", [color_proxy("Drill_0", False), color_proxy("Drill_1", False)])
    return group("drill", [part, models, idle, run, node("Effect", (0, DRILL_TIP + 0.04, -0.12))], pos=DRILL_POS)


def to_line(world_offset):
    """A world offset from the line origin in the line's local units."""
    return (world_offset[0] / LINE_SCALE[0], -world_offset[1] / LINE_SCALE[1], -world_offset[2] / LINE_SCALE[2])


def line_size(world_size):
    return tuple(w / s for w, s in zip(world_size, LINE_SCALE))


def product_line(th):
    def part(name, offset, size, color):
        return mesh(name, "box", to_line(offset), line_size(size), color)

    tray_c = shade(th.accent, -0.1)
    shelf = group("shalf", [
        part("tray", (0, -0.048, 0), (0.44, 0.012, 0.2), tray_c),
        part("lipFront", (0, -0.035, -0.1), (0.44, 0.03, 0.008), shade(tray_c, -0.25)),
        part("lipBack", (0, -0.035, 0.1), (0.44, 0.03, 0.008), shade(tray_c, -0.25)),
        part("hanger", (0, -0.02, 0.12), (0.03, 0.07, 0.03), "#2F3138"),
        node("Root"),
    ], active=False)
    # The path object undoes the line frame, so its points are plain world offsets.
    path = node("Path", euler=LINE_EULER, scale=tuple(1 / s for s in LINE_SCALE),
                comps=[comp("PathCreator", points=[list(vsub(p, LINE_POS)) for p in CARRIER_PATH], closed=False)])
    return group("productLine", [path, group("shelfs", [shelf])], pos=LINE_POS, euler=LINE_EULER, scale=LINE_SCALE)


def segment(name, a, b, width, thick, color, drop=0.0):
    """A box from a to b (world), its top face `drop` below the line."""
    d = vsub(b, a)
    length = vlen(d)
    pitch = -math.degrees(math.asin(d[1] / length))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    mid = tuple((x + y) / 2 for x, y in zip(a, b))
    mid = (mid[0], mid[1] - drop - thick / 2, mid[2])
    return mesh(name, "box", mid, (width, thick, length), color, (pitch, yaw, 0))


def elevator(th):
    x0, x1 = SHAFT_LEFT + 0.02, SHAFT_RIGHT - 0.02
    z = -9.94
    frame_c = shade(th.metal, -0.35)
    top = LINE_POS[1] + 0.3
    bottom = LINE_POS[1] - LINE_SPAWN_Y * LINE_SCALE[1] - 0.12
    parts = [
        box("postL", (x0 - 0.01, bottom, z - 0.01), (x0 + 0.01, top, z + 0.01), frame_c),
        box("postR", (x1 - 0.01, bottom, z - 0.01), (x1 + 0.01, top, z + 0.01), frame_c),
        box("chainL", (LINE_POS[0] - 0.16, bottom, z - 0.004), (LINE_POS[0] - 0.152, top - 0.06, z + 0.004), "#25262B"),
        box("chainR", (LINE_POS[0] + 0.152, bottom, z - 0.004), (LINE_POS[0] + 0.16, top - 0.06, z + 0.004), "#25262B"),
        box("head", (x0 - 0.02, top, -10.2), (x1 + 0.02, top + 0.03, -9.72), th.accent),
        box("motor", (x1 - 0.12, top + 0.03, -10.0), (x1 + 0.02, top + 0.13, -9.86), shade(th.accent, -0.3),
            shape="bevelBox"),
        box("pit", (SHAFT_LEFT, bottom - 0.1, -10.3), (SHAFT_RIGHT, bottom, -9.55), shade(th.bedrock, 0.1)),
        # The descending shelves vanish inside this hood just under the surface.
        occluding(box("hood", (SHAFT_LEFT, LINE_POS[1] - LINE_DOWN_LIMIT * LINE_SCALE[1] - 0.2, -9.9),
                      (SHAFT_RIGHT, SURFACE_BOTTOM + 0.02, -9.55), shade(th.metal, -0.2))),
    ]
    rail_c = shade(th.metal, -0.1)
    for k in range(len(CARRIER_PATH) - 1):
        a, b = CARRIER_PATH[k], CARRIER_PATH[k + 1]
        parts.append(segment(f"chute{k}", a, b, 0.12, 0.012, rail_c, drop=0.05))
    # Struts hold the chute up wherever they stay clear of the cart's lane.
    for k, p in enumerate(CARRIER_PATH[1:]):
        if CART_INNER[2] - 0.2 < p[2] < CART_INNER[3] + 0.2:   # the cart drives along x through this lane
            continue
        parts.append(box(f"strut{k}", (p[0] - 0.01, GROUND_Y, p[2] - 0.01), (p[0] + 0.01, p[1] - 0.06, p[2] + 0.01),
                         frame_c))
    return group("elevator", parts)


def strata(th, rank):
    """The cut face of the ground around the shaft, banded like the soil layers."""
    parts = []
    z0, z1 = SHAFT_FRONT_Z, WALL_BACK
    bands = []
    for i in range(FLOOR_COUNT):
        lo = slot_y(i) - CHAMBER_HALF_H
        hi = SURFACE_BOTTOM if i == 0 else slot_y(i - 1) - CHAMBER_HALF_H
        if i == 5:
            bands.append(("gap", slot_y(4) - CHAMBER_HALF_H - FLOOR_GAP, slot_y(4) - CHAMBER_HALF_H, th.band))
            hi = slot_y(4) - CHAMBER_HALF_H - FLOOR_GAP
        bands.append((f"band{i}", lo, hi, th.soil[i]))
    for name, lo, hi, c in bands:
        parts.append(occluding(box(f"{name}L", (EDGE_LEFT, lo, z0), (SHAFT_LEFT, hi, z1), c)))
        parts.append(occluding(box(f"{name}R", (STACK_RIGHT, lo, z0), (EDGE_RIGHT, hi, z1), c)))
    gap_lo = slot_y(4) - CHAMBER_HALF_H - FLOOR_GAP
    parts.append(occluding(box("rockBand", (STACK_LEFT, gap_lo, z0), (STACK_RIGHT, gap_lo + FLOOR_GAP, STACK_BACK),
                               th.band)))
    bottom = slot_y(FLOOR_COUNT - 1) - CHAMBER_HALF_H
    parts.append(occluding(box("bedrock", (EDGE_LEFT, WORLD_BOTTOM, z0), (EDGE_RIGHT, bottom, z1), th.bedrock)))
    parts.append(mesh("backdrop", "quad", ((STACK_LEFT + STACK_RIGHT) / 2, (WORLD_BOTTOM + SURFACE_BOTTOM) / 2, -9.99),
                      (STACK_RIGHT - STACK_LEFT, SURFACE_BOTTOM - WORLD_BOTTOM, 1), th.back))
    parts.append(occluding(mesh("shaftBack", "quad", ((SHAFT_LEFT + SHAFT_RIGHT) / 2, (WORLD_BOTTOM + SURFACE_BOTTOM) / 2,
                                                  WALL_BACK),
                                (SHAFT_RIGHT - SHAFT_LEFT, SURFACE_BOTTOM - WORLD_BOTTOM, 1), shade(th.back, -0.4))))
    # Lamps beside every slot, and ore veins on the cut face, richer deeper.
    for i in range(FLOOR_COUNT):
        y = slot_y(i) + 0.1
        parts += [box(f"bracket{i}", (STACK_RIGHT, y - 0.006, z0 - 0.03), (STACK_RIGHT + 0.06, y + 0.006, z0), "#2F3138"),
                  mesh(f"lamp{i}", "sphere", (STACK_RIGHT + 0.06, y - 0.02, z0 - 0.02), (0.035, 0.035, 0.035), "#FFE4A3",
                       shader="Unlit")]
    rng = Lcg(hash_name(f"{th.key}veins{rank}"))
    for k in range(44):
        side = k % 2
        x = (EDGE_LEFT + 0.3 + rng.next() * (SHAFT_LEFT - EDGE_LEFT - 0.5)) if side == 0 else \
            (STACK_RIGHT + 0.15 + rng.next() * (EDGE_RIGHT - STACK_RIGHT - 0.4))
        y = bottom + 0.1 + rng.next() * (SURFACE_BOTTOM - bottom - 0.25)
        depth_t = (SURFACE_BOTTOM - y) / (SURFACE_BOTTOM - bottom)
        tier = min(FLOOR_COUNT - 1, int(depth_t * FLOOR_COUNT))
        s = 0.05 + rng.next() * 0.07
        if k % 4 == 3:
            parts.append(mesh(f"boulder{k}", "bevelBox", (x, y, z0 - 0.01), (s * 1.8, s * 1.2, 0.04),
                              shade(th.soil[tier], -0.22), (0, 0, rng.next() * 40)))
        else:
            parts.append(mesh(f"vein{k}", "octahedron", (x, y, z0 - 0.005), (s, s * 0.8, 0.03), TIER_COLOURS[tier],
                              (0, 0, rng.next() * 90)))
    return group("strata", parts)


def oil_plumbing(th, floor_rows_with_oil):
    pipe_c = shade(th.metal, -0.15)
    x_riser = 1.05
    z = SHAFT_FRONT_Z - 0.03
    parts = []
    lowest = min(slot_y(g - 1) for g in floor_rows_with_oil)
    parts.append(box("riser", (x_riser - 0.02, lowest - 0.02, z - 0.02), (x_riser + 0.02, GROUND_Y + 0.04, z + 0.02),
                     pipe_c))
    for g in floor_rows_with_oil:
        y = slot_y(g - 1) - 0.1
        parts.append(box(f"branch{g}", (STACK_RIGHT, y - 0.015, z - 0.015), (x_riser, y + 0.015, z + 0.015), pipe_c))
        parts.append(mesh(f"valve{g}", "cylinder", (STACK_RIGHT + 0.12, y, z - 0.02), (0.05, 0.02, 0.05), th.accent2,
                          (90, 0, 0)))
    parts.append(box("header", (x_riser - 0.02, GROUND_Y + 0.02, -9.62), (1.66, GROUND_Y + 0.05, -9.58), pipe_c))
    parts.append(box("feed", (x_riser - 0.02, GROUND_Y + 0.02, z - 0.02), (x_riser + 0.02, GROUND_Y + 0.05, -9.58),
                     pipe_c))
    for k, x in enumerate(JAR_X):
        parts.append(box(f"pad{k}", (x - 0.09, GROUND_Y, -9.84), (x + 0.09, GROUND_Y + 0.03, -9.66), "#B9B4AA"))
    return group("oilBase", parts)


JAR_X = (1.22, 1.42, 1.62)


def oil_jars(th):
    jars = []
    for k, x in enumerate(JAR_X):
        jars.append(up_frame(f"Jar{k + 1}", (x, GROUND_Y + 0.03, -9.75), [
            up_cylinder("oil", 0.06, 0.26, "#2A2231"),
            up_cylinder("band", 0.063, 0.02, th.accent2, z0=0.2),
            up_cylinder("lid", 0.05, 0.02, shade(th.metal, 0.1), z0=0.26),
        ], comps=[comp("OilProxy", Low=0.25, Heigh=1.0)]))
    return group("OilRoot", jars)


def collector(th, rank, variant):
    body_c = [th.accent, "#3D7BE0", "#E8483A", "#38B26A"][variant % 4]
    wood = shade(body_c, -0.25)
    ix0, ix1, iz0, iz1 = (v - o for v, o in zip(CART_INNER, (CART_POS[0], CART_POS[0], CART_POS[2], CART_POS[2])))
    bed = CART_BED_TOP - GROUND_Y
    wall = CART_WALL_TOP - GROUND_Y
    t = 0.03
    colliders = [
        comp("BoxCollider", center=[(ix0 + ix1) / 2, bed - 0.03, (iz0 + iz1) / 2], size=[ix1 - ix0 + 2 * t, 0.06, iz1 - iz0 + 2 * t]),
        comp("BoxCollider", center=[ix0 - t / 2, (bed + wall) / 2, (iz0 + iz1) / 2], size=[t, wall - bed, iz1 - iz0 + 2 * t]),
        comp("BoxCollider", center=[ix1 + t / 2, (bed + wall) / 2, (iz0 + iz1) / 2], size=[t, wall - bed, iz1 - iz0 + 2 * t]),
        comp("BoxCollider", center=[(ix0 + ix1) / 2, (bed + wall) / 2, iz0 - t / 2], size=[ix1 - ix0, wall - bed, t]),
        comp("BoxCollider", center=[(ix0 + ix1) / 2, (bed + wall) / 2, iz1 + t / 2], size=[ix1 - ix0, wall - bed, t]),
    ]
    wheels = []
    wz0, wz1 = iz0 - t - 0.025, iz1 + t + 0.025
    for k, (wx, wz) in enumerate([(ix0 + 0.13, wz0), (ix1 - 0.13, wz0), (ix0 + 0.13, wz1), (ix1 - 0.13, wz1)]):
        wheels.append(group(f"Wheel{k}", [
            mesh("tyre", "cylinder", (0, 0, 0), (0.12, 0.04, 0.12), "#2A2B30", (90, 0, 0)),
            mesh("spoke", "box", (0, 0, -0.021 if wz < 0 else 0.021), (0.085, 0.018, 0.005), "#C9CDD4"),
        ], pos=(wx, 0.06, wz)))
    body = [
        box("chassis", (ix0 - t, 0.09, iz0 - t), (ix1 + t, bed - 0.05, iz1 + t), shade(th.metal, -0.3)),
        box("bed", (ix0 - t, bed - 0.05, iz0 - t), (ix1 + t, bed, iz1 + t), wood),
        box("sideL", (ix0 - t, bed, iz0 - t), (ix0, wall, iz1 + t), body_c),
        box("sideR", (ix1, bed, iz0 - t), (ix1 + t, wall, iz1 + t), body_c),
        box("back", (ix0, bed, iz1), (ix1, wall, iz1 + t), body_c),
        # The side facing the camera is low so the pile shows; its collider stands full height.
        box("front", (ix0, bed, iz0 - t), (ix1, bed + 0.06, iz0), body_c),
        box("rim", (ix0 - t - 0.004, bed + 0.06, iz0 - t - 0.004), (ix1 + t + 0.004, bed + 0.075, iz0), shade(body_c, 0.25)),
        node("Suck", ((ix0 + ix1) / 2, bed + 0.05, (iz0 + iz1) / 2)),
        # A dark patch on the grass under the cart, so it stands on the ground instead of hovering over it.
        mesh("shadow", "cylinder", ((ix0 + ix1) / 2, 0.003, (iz0 + iz1) / 2),
             (ix1 - ix0 + 2 * t + 0.16, 0.002, iz1 - iz0 + 2 * t + 0.2), shade(th.grass, -0.3)),
    ] + wheels
    root = node("Root", comps=colliders, children=body)
    return group("TransporRoot", [node("Transpor", CART_POS, active=False, comps=[
        comp("Animator", controller="Anim/Collector")], children=[
        root, node("SpawnPoint"), node("ShowPoint", (-2.8, 0, 0)), node("HidePoint", (3.0, 0, 0))])])


def surface(th, rank, variant):
    dirt = shade(th.soil[0], 0.05)
    far = 30.0
    parts = [
        box("groundL", (EDGE_LEFT - 8, SURFACE_BOTTOM, SHAFT_FRONT_Z), (SHAFT_LEFT, GROUND_Y - 0.03, far), dirt),
        box("groundR", (SHAFT_RIGHT, SURFACE_BOTTOM, SHAFT_FRONT_Z), (EDGE_RIGHT + 8, GROUND_Y - 0.03, far), dirt),
        box("groundBack", (SHAFT_LEFT, SURFACE_BOTTOM, -9.55), (SHAFT_RIGHT, GROUND_Y - 0.03, far), dirt),
        box("grassL", (EDGE_LEFT - 8, GROUND_Y - 0.03, SHAFT_FRONT_Z - 0.01), (SHAFT_LEFT, GROUND_Y, far), th.grass),
        box("grassR", (SHAFT_RIGHT, GROUND_Y - 0.03, SHAFT_FRONT_Z - 0.01), (EDGE_RIGHT + 8, GROUND_Y, far), th.grass),
        box("grassBack", (SHAFT_LEFT, GROUND_Y - 0.03, -9.55), (SHAFT_RIGHT, GROUND_Y, far), th.grass),
        box("lip", (EDGE_LEFT, GROUND_Y - 0.06, SHAFT_FRONT_Z - 0.02), (EDGE_RIGHT, GROUND_Y - 0.03, SHAFT_FRONT_Z),
            shade(th.grass, -0.2)),
        # The ground the drops land on when they miss the cart (y <= 8.1 counts as fallen).
        node("groundCollider", (CART_POS[0], GROUND_Y - 0.05, CART_POS[2] - 0.1),
             comps=[comp("BoxCollider", size=[3.6, 0.1, 3.6])]),
    ]
    rng = Lcg(hash_name(f"{th.key}props{rank}{variant}"))
    spots = [(-2.6, -7.2), (-1.9, -5.6), (-2.9, -4.3), (2.2, -7.0), (2.9, -5.4), (1.7, -4.6), (-0.6, -5.0),
             (0.9, -5.8), (3.3, -8.6), (-3.1, -8.9)]
    for k, (x, z) in enumerate(spots):
        if (k + variant) % 3 == 2:
            continue
        h = 0.35 + rng.next() * 0.3
        if th.blocky:
            parts += [box(f"trunk{k}", (x - 0.05, GROUND_Y, z - 0.05), (x + 0.05, GROUND_Y + h, z + 0.05), "#7A5230"),
                      box(f"crown{k}", (x - 0.18, GROUND_Y + h, z - 0.18), (x + 0.18, GROUND_Y + h + 0.3, z + 0.18),
                          shade(th.hill, -0.1 + rng.next() * 0.2))]
        else:
            parts += [mesh(f"trunk{k}", "cylinder", (x, GROUND_Y + h / 2, z), (0.06, h, 0.06), "#7A5230"),
                      mesh(f"crown{k}", "cone", (x, GROUND_Y + h + 0.2, z), (0.36, 0.5, 0.36),
                           shade(th.hill, -0.15 + rng.next() * 0.2))]
    for k in range(6):
        x = EDGE_LEFT + rng.next() * (EDGE_RIGHT - EDGE_LEFT)
        z = -7.0 + rng.next() * 4.0
        if -1.0 < x < 1.9 and z < -6.8:
            continue
        s = 0.08 + rng.next() * 0.1
        parts.append(mesh(f"rock{k}", "bevelBox", (x, GROUND_Y + s * 0.35, z), (s * 1.4, s, s * 1.1),
                          shade(th.soil[2], 0.2), (0, rng.next() * 90, 0)))
    # A shed and a flag mark the mine head.
    shed_x = -2.2 - 0.3 * (variant % 2)
    parts += [box("shed", (shed_x - 0.3, GROUND_Y, -8.9), (shed_x + 0.3, GROUND_Y + 0.36, -8.3), shade(th.back, 0.35)),
              mesh("roof", "cone", (shed_x, GROUND_Y + 0.48, -8.6), (0.85, 0.24, 0.85), th.accent, (0, 45, 0)),
              box("door", (shed_x - 0.07, GROUND_Y, -8.905), (shed_x + 0.07, GROUND_Y + 0.22, -8.9), "#4A3222"),
              box("pole", (2.35, GROUND_Y, -9.3), (2.37, GROUND_Y + 0.9, -9.28), "#D9DDE3"),
              box("flag", (2.37, GROUND_Y + 0.7, -9.295), (2.65, GROUND_Y + 0.88, -9.285), th.accent2)]
    # The head frame over the elevator well.
    hx0, hx1, hz = SHAFT_LEFT + 0.02, SHAFT_RIGHT - 0.02, -10.28   # in front of the rising trays
    top = GROUND_Y + 0.95
    parts += [segment("legL", (hx0, GROUND_Y, hz), (LINE_POS[0] - 0.06, top, hz), 0.035, 0.035, th.accent),
              segment("legR", (hx1, GROUND_Y, hz), (LINE_POS[0] + 0.06, top, hz), 0.035, 0.035, th.accent),
              segment("brace", (LINE_POS[0], top - 0.02, hz), (LINE_POS[0], top - 0.02, -9.62), 0.03, 0.03,
                      shade(th.accent, -0.2)),
              mesh("sheave", "cylinder", (LINE_POS[0], top + 0.04, hz - 0.03), (0.2, 0.03, 0.2), th.metal, (90, 0, 0)),
              mesh("hub", "cylinder", (LINE_POS[0], top + 0.04, hz - 0.05), (0.05, 0.02, 0.05), th.accent2, (90, 0, 0))]
    for k in range(7):
        x = -9 + k * 3 + rng.next() * 1.5
        y = GROUND_Y + 2.4 + rng.next() * 1.6
        z = 10 + rng.next() * 10
        for j in range(3):
            r = 0.7 + rng.next() * 0.5
            parts.append(mesh(f"cloud{k}_{j}", "sphere", (x + (j - 1) * 0.7 * r, y + (0.2 if j == 1 else 0), z),
                              (r * 1.6, r * 0.8, r), "#FFFFFF", shader="Unlit"))
    for k in range(4):
        x = -12 + k * 8 + rng.next() * 3
        z = 14 + rng.next() * 8
        s = 6 + rng.next() * 5
        parts.append(mesh(f"hill{k}", "sphere", (x, GROUND_Y - s * 0.18, z), (s, s * 0.45, s * 0.7),
                          shade(th.hill, -0.1 + 0.06 * k)))
    return group("surface", parts)


def factory_template(t, map_row):
    factory_id = int(map_row["Index"])
    rank = t.world_rank(factory_id)
    th = theme_for_world(rank)
    world = t.world_of(factory_id)
    start = min(int(m["Index"]) for m in t.maps if t.world_of(int(m["Index"])) == world)
    variant = factory_id - start
    is_mc = map_row["FactoryType"] == "MC"
    oil_floors = [3, 6, 9]
    # In block-column factories the layered soil stays in the template, switched off.
    env = [strata(th, rank), soil_layers(th, active=not is_mc)]
    if is_mc:
        env.append(mc_soil(th))
    env += [drill_rig(th), product_line(th), elevator(th), surface(th, rank, variant), oil_plumbing(th, oil_floors)]
    enemy_pos = (1.0, GROUND_Y, -10.12)
    fight = world_canvas("FightUI", (0, 0.5, -0.06), 0.0025, (190, 70), [
        button("btnFight", (0, 0), (190, 70), "btn_red", [label("txtLevel", (0, 0), (180, 60), "Level 1", 26)],
               active=False)])
    robbers = [(enemy_pos[0] + 0.05, GROUND_Y, -10.1), (0.8, GROUND_Y, -10.18), (0.55, GROUND_Y, -10.24),
               (0.36, GROUND_Y, -10.3)]
    return node(map_row["MapName"], children=[
        group("Floors", []),
        factory_ui(),
        group("EnvRoot", env),
        collector(th, rank, variant),
        oil_jars(th),
        node("EnemySpawnPos", enemy_pos, children=[fight]),
        node("EnemeyPath", comps=[comp("PathCreator", points=[list(p) for p in robbers], closed=False)]),
    ])


def transitions():
    """The portal between worlds, far from every factory and seen through its own camera."""
    rng = Lcg(hash_name("portal"))
    ring = [mesh(f"stone{k}", "bevelBox", (1.6 * math.cos(k * math.pi / 10), 1.6 * math.sin(k * math.pi / 10), 0),
                 (0.36, 0.36, 0.36), ["#7B5CFF", "#45E0D2"][k % 2], (0, 0, k * 18), shader="Unlit") for k in range(20)]
    stars = [mesh(f"star{k}", "sphere", ((rng.next() - 0.5) * 16, (rng.next() - 0.5) * 10, 6 + rng.next() * 8),
                  (0.08, 0.08, 0.08), "#FFFFFF", shader="Unlit") for k in range(40)]
    return node("Transitions", (0, 50, 40), children=[
        node("Camera", (0, 0, -6), comps=[comp(
            "Camera", orthographic=False, fieldOfView=CAMERA_FOV, nearClip=0.1, farClip=30.0, depth=0, clear="Color",
            backgroundColor="#1B1035", excludeLayers=HIDDEN_FROM_SCENE_CAMERA)]),
        group("Ring", ring, comps=[comp("RotateProxy", speed=[0, 0, 40])]),
        group("Swirl", [
            mesh("outer", "cylinder", (0, 0, 0.1), (3.0, 0.02, 3.0), "#3A1F7A", (90, 0, 0), shader="Unlit"),
            mesh("inner", "cylinder", (0, 0, 0.05), (2.0, 0.02, 2.0), "#6D4CE0", (90, 0, 0), shader="Unlit"),
            mesh("core", "cylinder", (0, 0, 0.0), (0.9, 0.02, 0.9), "#B9A8FF", (90, 0, 0), shader="Unlit"),
        ], comps=[comp("RotateProxy", speed=[0, 0, -70])]),
        node("motes", comps=[particle(duration=2.0, startLifetime=1.6, loop=True, startSpeed=0.6, startSize=0.08,
                                      startColor="#CDBBFF", endColor="#45E0D200", rate=30, shape="Sphere",
                                      shapeRadius=1.6, maxParticles=80)]),
        group("stars", stars),
    ])


# =============================================================================
# Products ("Prefab/Product/<key>"), the antique marker, the placement table
# =============================================================================

def in_frame(scale, offset, size):
    """Position and scale of a child given in world units inside a scaled parent."""
    return tuple(o / s for o, s in zip(offset, scale)), tuple(z / s for z, s in zip(size, scale))


def accent(name, shape, scale, offset, size, color, euler=None, shader=None):
    pos, sz = in_frame(scale, offset, size)
    return mesh(name, shape, pos, sz, color, euler, shader=shader)


def product_looks(t):
    """Product id -> (floor position, world rank) from the first floor row that makes it."""
    looks = {}
    for r in t.floors:
        pid = int(r["ProductID"])
        if pid not in looks:
            looks[pid] = (int(r["GrindRate"]), t.world_rank(int(r["Factory"])))
    return looks


def mineral_model(position, rank):
    c = TIER_COLOURS[(position - 1) % len(TIER_COLOURS)]
    tint = WORLD_TINT[(rank - 1) % len(WORLD_TINT)]
    if tint:
        c = mix(c, tint[0], tint[1])
    light, dark = shade(c, 0.35), shade(c, -0.3)
    style = (rank - 1) % 5
    kids = []
    if style == 0:      # rough ore nugget with gem veins
        sc = (0.08, 0.06, 0.068)
        shape, collider = "bevelBox", comp("BoxCollider", size=[1, 1, 1])
        kids += [accent("vein0", "octahedron", sc, (0.018, 0.022, -0.024), (0.026, 0.02, 0.02), light),
                 accent("vein1", "octahedron", sc, (-0.022, -0.008, -0.03), (0.02, 0.016, 0.016), light),
                 accent("chip", "bevelBox", sc, (0.03, -0.02, 0.01), (0.03, 0.026, 0.03), dark)]
    elif style == 1:    # cut gem with a girdle
        sc = (0.08, 0.072, 0.08)
        shape, collider = "octahedron", comp("SphereCollider", radius=0.45)
        kids += [accent("girdle", "cylinder", sc, (0, 0.004, 0), (0.066, 0.006, 0.066), light),
                 accent("table", "octahedron", sc, (0, 0.02, 0), (0.03, 0.02, 0.03), shade(c, 0.2))]
    elif style == 2:    # crystal cluster on a stone
        sc = (0.034, 0.066, 0.034)
        shape, collider = "hexPrism", comp("BoxCollider", size=[2.3, 1.2, 2.3])
        kids += [accent("tip", "cone", sc, (0, 0.041, 0), (0.034, 0.016, 0.034), light),
                 accent("sideL", "hexPrism", sc, (-0.022, -0.012, 0.004), (0.02, 0.044, 0.02), c, (0, 0, 28)),
                 accent("sideR", "hexPrism", sc, (0.022, -0.014, -0.004), (0.018, 0.04, 0.018), shade(c, 0.1), (0, 0, -28)),
                 accent("stone", "bevelBox", sc, (0, -0.032, 0), (0.07, 0.016, 0.05), "#6C625A")]
    elif style == 3:    # stamped ingot
        sc = (0.08, 0.034, 0.044)
        shape, collider = "bevelBox", comp("BoxCollider", size=[1, 1, 1])
        kids += [accent("stamp", "box", sc, (0, 0.0175, 0), (0.046, 0.003, 0.024), light),
                 accent("edge", "box", sc, (0, -0.012, -0.0222), (0.07, 0.006, 0.002), dark)]
    else:               # star gem with a glowing core
        sc = (0.06, 0.064, 0.06)
        shape, collider = "octahedron", comp("SphereCollider", radius=0.5)
        kids += [accent("core", "sphere", sc, (0, 0, -0.008), (0.026, 0.026, 0.026), shade(c, 0.5), shader="Unlit")]
        kids += [accent(f"spike{k}", "octahedron", sc, (0.032 * math.cos(k * math.pi / 2), 0, 0.032 * math.sin(k * math.pi / 2)),
                        (0.016, 0.016, 0.016), light) for k in range(4)]
    if position >= 5:
        kids.append(accent("sparkle", "octahedron", sc, (0.02, 0.028, -0.03), (0.014, 0.014, 0.014), "#FFFFFF",
                           shader="Unlit"))
    if position >= 8:
        kids.append(accent("halo", "cylinder", sc, (0, -0.004, 0), (0.088, 0.003, 0.088), "#F7C531", shader="Unlit"))
    return mesh("Model", shape, (0, 0, 0), sc, c, comps=[collider], children=kids)


RELIC_COLOURS = ["#B07A3C", "#3FAF7F", "#E0B040"]   # bronze, jade, gold


def relic_model(index):
    kind = (index - 1) % 5
    c = RELIC_COLOURS[((index - 1) // 5) % 3]
    c = shade(c, 0.12 * ((index - 1) // 15))
    light, dark = shade(c, 0.3), shade(c, -0.45)
    box_collider = comp("BoxCollider", size=[1, 1, 1])
    if kind == 0:       # urn
        sc = (0.05, 0.056, 0.05)
        return mesh("Model", "cylinder", (0, -0.008, 0), sc, c, comps=[box_collider], children=[
            accent("neck", "cylinder", sc, (0, 0.036, 0), (0.028, 0.02, 0.028), c),
            accent("lip", "cylinder", sc, (0, 0.047, 0), (0.04, 0.006, 0.04), light),
            accent("handleL", "box", sc, (-0.03, 0.018, 0), (0.01, 0.026, 0.008), dark),
            accent("handleR", "box", sc, (0.03, 0.018, 0), (0.01, 0.026, 0.008), dark)])
    if kind == 1:       # mask
        sc = (0.066, 0.08, 0.026)
        return mesh("Model", "sphere", (0, 0, 0), sc, c, comps=[box_collider], children=[
            accent("eyeL", "sphere", sc, (-0.014, 0.01, -0.011), (0.014, 0.01, 0.008), dark),
            accent("eyeR", "sphere", sc, (0.014, 0.01, -0.011), (0.014, 0.01, 0.008), dark),
            accent("mouth", "box", sc, (0, -0.018, -0.011), (0.022, 0.005, 0.006), dark),
            accent("crest", "cone", sc, (0, 0.046, 0), (0.03, 0.018, 0.012), light)])
    if kind == 2:       # coin, standing on its edge
        sc = (0.08, 0.014, 0.08)
        return mesh("Model", "cylinder", (0, 0, 0), sc, c, (90, 0, 0), comps=[box_collider], children=[
            mesh("emblemFront", "cylinder", (0, -0.55, 0), (0.62, 0.2, 0.62), light),
            mesh("emblemBack", "cylinder", (0, 0.55, 0), (0.62, 0.2, 0.62), light),
            mesh("hole", "box", (0, 0, 0), (0.18, 1.5, 0.18), dark)])
    if kind == 3:       # idol
        sc = (0.036, 0.056, 0.028)
        return mesh("Model", "bevelBox", (0, -0.008, 0), sc, c, comps=[box_collider], children=[
            accent("head", "sphere", sc, (0, 0.038, 0), (0.03, 0.03, 0.028), light),
            accent("base", "box", sc, (0, -0.032, 0), (0.05, 0.012, 0.04), dark)])
    sc = (0.06, 0.052, 0.06)  # vase
    return mesh("Model", "sphere", (0, -0.01, 0), sc, c, comps=[box_collider], children=[
        accent("neck", "cylinder", sc, (0, 0.034, 0), (0.022, 0.03, 0.022), c),
        accent("rim", "cylinder", sc, (0, 0.05, 0), (0.032, 0.005, 0.032), light),
        accent("foot", "cylinder", sc, (0, -0.03, 0), (0.034, 0.01, 0.034), dark)])


def product_template(key, looks):
    typ, _, num = key.rpartition("_")
    n = int(num)
    if typ == "MineralReplace":
        model = relic_model(n)
    else:
        position, rank = looks[n]
        model = mineral_model(position, rank)
    return node(key, comps=[comp("MineProxy")], children=[model])


def antique_marker():
    stone = "#7D6A58"
    return node("Antique", comps=[comp("AntiqueProxy"), comp("SphereCollider", radius=0.06)], children=[
        mesh("stone", "bevelBox", (0, 0, 0), (0.1, 0.085, 0.09), stone, (0, 18, 6), children=[
            mesh("glint0", "octahedron", (0.3, 0.25, -0.52), (0.22, 0.22, 0.1), "#F7C531", shader="Unlit"),
            mesh("glint1", "octahedron", (-0.28, -0.15, -0.52), (0.16, 0.16, 0.08), "#45E0D2", shader="Unlit"),
            mesh("crack", "box", (0.0, 0.05, -0.51), (0.7, 0.05, 0.02), shade(stone, -0.5), (0, 0, 24))]),
        node("imgTeach", (0, 0.09, 0), active=False, comps=[comp("Animator", controller="Anim/TeachBob")],
             children=[mesh("arrow", "cone", (0, 0.03, 0), (0.04, 0.04, 0.04), "#FFE066", (180, 0, 0), shader="Unlit"),
                       mesh("ring", "cylinder", (0, 0.06, 0), (0.03, 0.006, 0.03), "#FFFFFF", shader="Unlit")]),
    ])


# The dig of the antique window: the relic inside a block of clods, under a coat of dust. The window's hammer
# knocks the clods (layer "Stone") loose; its brush erases the dust flecks, the points of the "stains" cover
# (layer "Dust" for the brush's ray). Sizes are in the window camera's units: the relic is about 0.75 across.
DIG_RELIC_SCALE = 14.0
DIG_CLODS = 26
DIG_CLOD_RADIUS = 0.6
DIG_CLOD_SIZE = 0.42
DIG_FLECKS = 90
DIG_DUST_RADIUS = 0.42
DIG_STONE_COLOURS = ["#7D6A58", "#6E5C4B", "#8A7764"]
DIG_DUST_COLOUR = "#9C8266"


def sphere_points(n, radius, y_squash=1.0):
    """n points spread evenly over a sphere (a golden-angle spiral), rounded for stable output."""
    pts = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(max(0.0, 1 - y * y))
        a = golden * i
        pts.append((round(radius * r * math.cos(a), 4), round(radius * y * y_squash, 4),
                    round(radius * r * math.sin(a), 4)))
    return pts


def facing(p):
    """Euler angles that turn a thin piece's local z towards the direction p."""
    x, y, z = p
    yaw = math.degrees(math.atan2(x, z))
    pitch = -math.degrees(math.atan2(y, math.hypot(x, z)))
    return (round(pitch, 2), round(yaw, 2), 0)


def with_layer(n, layer):
    """The node and everything below it on one layer."""
    n["layer"] = layer
    for c in n.get("children", []):
        with_layer(c, layer)
    return n


def antique_dig(index):
    # The relic lies on a layer nothing queries or collides with: only the window camera sees it.
    relic = with_layer(relic_model(index), "StoneHide")
    clods = []
    for i, p in enumerate(sphere_points(DIG_CLODS, DIG_CLOD_RADIUS)):
        colour = DIG_STONE_COLOURS[i % len(DIG_STONE_COLOURS)]
        e = facing(p)
        clods.append(node(f"clod{i}", p, (e[0], e[1], (i * 37) % 90), (DIG_CLOD_SIZE, DIG_CLOD_SIZE * 0.8,
                                                                       DIG_CLOD_SIZE * 0.7), layer="Stone",
                          comps=[renderer("bevelBox", colour), comp("BoxCollider", size=[1, 1, 1])]))
    flecks = [node(f"dust{i}", p, facing(p), (0.16, 0.16, 0.03), layer="Dust",
                   comps=[renderer("sphere", DIG_DUST_COLOUR)])
              for i, p in enumerate(sphere_points(DIG_FLECKS, DIG_DUST_RADIUS, 1.1))]
    s = DIG_RELIC_SCALE
    return node(f"antique_{index}", layer="StoneHide", children=[node("Root", layer="StoneHide", children=[
        node("relic", None, None, (s, s, s), children=[relic], layer="StoneHide"),
        node("clodbroken", layer="StoneHide", children=clods),
        node("stains", layer="Dust", comps=[comp("PaintSurface"),
                                            comp("SphereCollider", radius=DIG_DUST_RADIUS + 0.04)],
             children=flecks),
    ])])


def product_pos(keys):
    entries = []
    for k in keys:
        pk = placement_key(k)
        if pk not in entries:
            entries.append(pk)
    entries.sort(key=key_sort)
    s = PRODUCT_WINDOW_SIZE / PRODUCT_SIZE
    return node("ProductPos", comps=[comp(
        "ShowProductProxy", productKeyList=entries, productPosList=[[0, 0, 0] for _ in entries],
        productRotateList=[[-18, 30, 0] for _ in entries], productScaleList=[[s, s, s] for _ in entries])])


# =============================================================================
# Effects and glyphs
# =============================================================================

PARTICLE_NAMES = ["coinCount", "flyReset", "glowing", "Drill3", "DrillIdle3", "fog", "block", "LevelUp", "fx_smoke",
                  "Stone", "dustClear"]

# The one-shot effects the particle manager takes from the pool: it hands each back after its root emitter's
# duration plus start lifetime, so these numbers are fixed, and every child emitter must be done by then.
POOLED_TIMINGS = {"block": (0.5, 0.6), "LevelUp": (1.0, 1.0), "fx_smoke": (1.2, 1.5), "Stone": (0.4, 0.9),
                  "dustClear": (0.6, 0.8)}


def one_shot(**fields):
    """An emitter of a pooled effect: one burst-led play, never looping."""
    return particle(keep=("duration", "startLifetime", "loop"), loop=False, **fields)


def pooled_effect(name, root_fields, children=(), euler=None):
    duration, lifetime = POOLED_TIMINGS[name]
    return node(name, euler=euler, comps=[one_shot(duration=duration, startLifetime=lifetime, **root_fields)],
                children=children)


def pooled_effects():
    out = {}
    # Debris under the drill bit. The bit sits inside the half-dug layer, so the chunks leave on a cone
    # tilted towards the camera, clear the cut face and tumble down it.
    out["block"] = pooled_effect("block", dict(
        rate=0, burst=9, shape="Cone", coneAngle=30, shapeRadius=0.04, startSpeed=1.15, startSize=0.036,
        endSizeScale=0.7, startColor="#6B4226", endColor="#4E301C00", gravity=1.0, maxParticles=24), [
        node("grey", comps=[one_shot(duration=0.5, startLifetime=0.55, rate=0, burst=6, shape="Cone",
                                     coneAngle=45, shapeRadius=0.04, startSpeed=1.3, startSize=0.028,
                                     endSizeScale=0.7, startColor="#77736E", endColor="#57534E00", gravity=1.0,
                                     maxParticles=16)]),
        node("dust", comps=[one_shot(duration=0.5, startLifetime=0.6, rate=0, burst=4, shape="Cone",
                                     coneAngle=60, shapeRadius=0.03, startSpeed=0.35, startSize=0.05,
                                     endSizeScale=2.0, startColor="#B89C7EAA", endColor="#B89C7E00", gravity=0.1,
                                     maxParticles=8)]),
    ], euler=(-40, 0, 0))
    # A new drill: a golden burst that floats up, a ring spreading flat and a few sparks thrown higher. The
    # code places the effect LEVELUP_OFFSET from the drill's origin, well above the rig, so the root only times
    # the effect and the burst itself sits on the drill's housing, just in front of it.
    at = tuple(h - o for h, o in zip(LEVELUP_AT, LEVELUP_OFFSET))
    out["LevelUp"] = pooled_effect("LevelUp", dict(rate=0, burst=0, maxParticles=1), [group("burst", [
        node("gold", comps=[one_shot(duration=1.0, startLifetime=1.0, rate=0, burst=28, shape="Sphere",
                                     shapeRadius=0.06, startSpeed=0.45, startSize=0.05, endSizeScale=0.35,
                                     startColor="#FFD23F", endColor="#FFF2A000", gravity=-0.05, maxParticles=40)]),
        node("glow", comps=[one_shot(duration=1.0, startLifetime=0.6, rate=0, burst=1, startSpeed=0,
                                     startSize=0.28, endSizeScale=1.8, startColor="#FFE7805A", endColor="#FFE78000",
                                     maxParticles=1)]),
        node("ring", comps=[one_shot(duration=1.0, startLifetime=0.5, rate=0, burst=24, shape="Cone",
                                     coneAngle=90, startSpeed=0.75, startSize=0.03, endSizeScale=0.5,
                                     startColor="#FFC43D", endColor="#FF9F1A00", maxParticles=24)]),
        node("sparks", comps=[one_shot(duration=0.3, startLifetime=0.7, rate=20, burst=10, shape="Cone",
                                       coneAngle=25, startSpeed=1.1, startSize=0.02, endSizeScale=0.5,
                                       startColor="#FFF6C8", endColor="#FFE06600", gravity=0.25,
                                       maxParticles=24)]),
    ], pos=at)])
    # An antique takes a product's place: a soft grey puff that swells and drifts up.
    out["fx_smoke"] = pooled_effect("fx_smoke", dict(
        rate=6, burst=10, shape="Sphere", shapeRadius=0.035, startSpeed=0.07, startSize=0.05, endSizeScale=2.6,
        startColor="#D2CEC8C8", endColor="#B8B2AA00", gravity=-0.01, maxParticles=24), [
        node("core", comps=[one_shot(duration=0.2, startLifetime=1.0, rate=0, burst=4, shape="Sphere",
                                     shapeRadius=0.02, startSpeed=0.03, startSize=0.07, endSizeScale=1.8,
                                     startColor="#F2F0ECD8", endColor="#E0DCD600", maxParticles=4)]),
    ])
    # A clod breaks: stone chips fly out and drop.
    out["Stone"] = pooled_effect("Stone", dict(
        rate=0, burst=14, shape="Sphere", shapeRadius=0.03, startSpeed=0.9, startSize=0.03, endSizeScale=0.6,
        startColor="#8B7D6B", endColor="#6E625400", gravity=1.2, maxParticles=24), [
        node("light", comps=[one_shot(duration=0.4, startLifetime=0.7, rate=0, burst=8, shape="Sphere",
                                      shapeRadius=0.03, startSpeed=1.1, startSize=0.02, endSizeScale=0.6,
                                      startColor="#BDB09C", endColor="#9C8F7C00", gravity=1.2, maxParticles=12)]),
    ])
    # Brushing dust off: a light haze that spreads and settles upwards.
    out["dustClear"] = pooled_effect("dustClear", dict(
        rate=10, burst=12, shape="Sphere", shapeRadius=0.06, startSpeed=0.15, startSize=0.07, endSizeScale=2.0,
        startColor="#F2EBDDB3", endColor="#F2EBDD00", gravity=-0.02, maxParticles=32))
    return out


def particles():
    out = {}
    out["coinCount"] = node("coinCount", comps=[comp("Animator", controller="Anim/CoinCount")],
                            children=[node("Text (M3D)", comps=[comp("Txt3DModule")])])
    out["flyReset"] = node("flyReset", comps=[comp("SpriteRenderer", color="#FFFFFF")])
    out["glowing"] = node("glowing", comps=[particle(
        duration=1.5, startLifetime=1.2, loop=True, startSpeed=0.25, startSize=0.12, startColor="#FFE27A",
        endColor="#FFB10000", endSizeScale=0.3, rate=18, shape="Sphere", shapeRadius=0.4)])
    out["Drill3"] = node("Drill3", comps=[particle(
        duration=1.0, startLifetime=0.5, loop=True, startSpeed=0.9, startSize=0.03, startColor="#8A6A4A",
        endColor="#5A4A3A00", rate=35, shape="Cone", coneAngle=60, gravity=1.0, maxParticles=80)], children=[
        node("chips", comps=[particle(duration=1.0, startLifetime=0.3, loop=True, startSpeed=1.2, startSize=0.018,
                                      startColor="#D8D8E0", endColor="#D8D8E000", rate=20, shape="Sphere",
                                      shapeRadius=0.03, gravity=0.8)])])
    # Taken under the drill itself, so the puff sits at the bit's tip below the rig's origin.
    out["DrillIdle3"] = node("DrillIdle3", children=[node("dust", (0, DRILL_FX_Y, 0), comps=[particle(
        duration=1.0, startLifetime=1.4, loop=True, startSpeed=0.06, startSize=0.06, startColor="#9C8C7CAA",
        endColor="#9C8C7C00", endSizeScale=1.8, rate=4, shape="Sphere", shapeRadius=0.05)])])
    out["fog"] = node("fog", (-0.3, 8.7, -11.8), comps=[particle(
        duration=1.4, startLifetime=1.4, loop=False, playOnEnable=True, startSpeed=0.3, startSize=1.4,
        startColor="#F4F7FFD9", endColor="#F4F7FF00", endSizeScale=1.6, rate=0, burst=24, shape="Sphere",
        shapeRadius=1.1, maxParticles=40)])
    out.update(pooled_effects())
    return out


# Gain pop-ups: the pop-up moves its pen right by a character's advance before placing that character's glyph
# (0.016665, 0.048 or 0.0525 pop-up units), and a glyph is scaled by 0.175. Each glyph is drawn centred half its
# own advance left of its pen point, so every character fills the slot it advanced into and the string tiles
# without gaps or overlaps. At that size a figure's ink (0.58 em) leaves about 0.15 em between neighbours.
GLYPH_SCALE = 0.175
GLYPH_EM = 0.066                       # pop-up units; the WorldText size is this over the glyph scale
ADVANCES = {"half": 0.016665, "full": 0.048, "double": 0.0525}
# The interface font's figures all share one width, so every digit takes the full advance; only the thin marks
# take the half one. Characters in no list take the widest advance, which is also right for the letters.
HALF_CHARS = ".:,"
FULL_CHARS = "0123456789+"


def popup_chars(t):
    """Every character a gain pop-up can show: a sign, figures, a decimal point, a unit, " x" and a multiplier."""
    chars = []
    for c in "+0123456789." + "".join(r["Part"] for r in t.units) + "x":
        if c not in chars:
            chars.append(c)
    return chars


def advance_of(c):
    if c in HALF_CHARS:
        return ADVANCES["half"]
    if c in FULL_CHARS:
        return ADVANCES["full"]
    return ADVANCES["double"]


def txt_proxy(t):
    wide = "".join(c for c in popup_chars(t) if c not in HALF_CHARS and c not in FULL_CHARS)
    return node("TxtProxy", comps=[comp("Txt3DProxy", halfStr=HALF_CHARS, fullStr=FULL_CHARS, doubleStr=wide)])


def glyph(name):
    ch = "." if name == "dot" else name
    shift = -advance_of(ch) / 2 / GLYPH_SCALE
    return node(name, children=[node("text", (shift, 0, 0), comps=[comp(
        "WorldText", text=ch, size=round(GLYPH_EM / GLYPH_SCALE, 3), color="#FFE066", outline=True,
        outlineColor="#3A2A10E6")])])


# =============================================================================
# What the scene code binds: child paths and the components found on them
# =============================================================================

FACTORY_PATHS = [
    "Floors",
    "FactoryUI", "FactoryUI/Lock", "FactoryUI/Lock/btnUpgrade", "FactoryUI/Lock/btnUpgrade/Text",
    "FactoryUI/Lock/btnUpgrade/Click",
    "FactoryUI/TimeLock", "FactoryUI/TimeLock/BuildingPermit", "FactoryUI/TimeLock/BuildingPermit/btnUpgrade",
    "FactoryUI/TimeLock/BuildingPermit/btnUpgrade/Text", "FactoryUI/TimeLock/BuildingPermitPending",
    "FactoryUI/TimeLock/BuildingPermitPending/TextTime", "FactoryUI/TimeLock/BuildingPermitPending/btnSkip",
    "FactoryUI/TimeLock/BuildingPermitPending/btnDiamond", "FactoryUI/TimeLock/BuildingPermitPending/btnDiamond/Text",
    "FactoryUI/TimeLock/BuildingPermitPending/TextEfficiency",
    "EnvRoot", "EnvRoot/soil/soil", "EnvRoot/soil/soilHalf",
    "EnvRoot/drill", "EnvRoot/drill/Part/DrillTop/drill00", "EnvRoot/drill/Part/drill2", "EnvRoot/drill/DrillModle",
    "EnvRoot/drill/DrillIdleRoot", "EnvRoot/drill/DrillRoot", "EnvRoot/drill/Effect",
    "EnvRoot/productLine", "EnvRoot/productLine/Path", "EnvRoot/productLine/shelfs",
    "EnvRoot/productLine/shelfs/shalf", "EnvRoot/productLine/shelfs/shalf/Root",
    "TransporRoot/Transpor", "TransporRoot/Transpor/Root", "TransporRoot/Transpor/Root/Suck",
    "TransporRoot/Transpor/SpawnPoint", "TransporRoot/Transpor/ShowPoint", "TransporRoot/Transpor/HidePoint",
    "OilRoot", "EnemySpawnPos", "EnemySpawnPos/FightUI/btnFight", "EnemySpawnPos/FightUI/btnFight/txtLevel",
    "EnemeyPath",
]
MC_FACTORY_PATHS = ["EnvRoot/MCsoil"]
# Objects whose local scale the code sets to one (and tweens from there), so they must be authored unscaled.
RESCALED_TO_ONE = ["EnvRoot/drill/Part/DrillTop/drill00", "EnvRoot/productLine/shelfs/shalf"]

FLOOR_UI = "Root/road/productLineUI"
FLOOR_PATHS = [
    "Root", "Root/StartPoint", "Root/TargetPoint", "Root/Products", "Root/coinCount", "Root/road", FLOOR_UI,
] + [FLOOR_UI + "/" + p for p in [
    "level", "level/IconMedal", "btnUpgrade", "btnUpgrade/Text", "btnUpgrade/FX_getCoin2/getcash", "TextEfficiency",
    "fillBg", "fillBg/fill", "btnReset", "btnOilUnlock", "btnOilUnlock/txtDes", "btnOilStart", "OilTime",
    "OilTime/txtDes", "stars", "Guide", "Guide/Click"]] + [
    "Root/road/OilPos", "Root/road/Plane", "Root/road/JumpPos", "Root/road/oilLock", "Root/road/oilUnlock",
    "Root/road/oilUnlock/Piple", "Root/road/oilUnlock/Sphere", "Root/road/oilUnlock/OilTank003",
    "Root/road/oilUnlock/FX_getCoin2/getcash", "Root/road/Level",
    "btnGuard", "btnGuard/SoldierPos", "btnGuard/Guard", "btnGuard/Guard/imgSoldier", "platform06", "AirSupport",
]

FACTORY_COMPONENTS = {
    "FactoryUI": ["Canvas", "RectTransform"],
    "FactoryUI/Lock/btnUpgrade": ["Button", "Image"], "FactoryUI/Lock/btnUpgrade/Text": ["Text"],
    "FactoryUI/TimeLock/BuildingPermit/btnUpgrade": ["Button"],
    "FactoryUI/TimeLock/BuildingPermit/btnUpgrade/Text": ["Text"],
    "FactoryUI/TimeLock/BuildingPermitPending/TextTime": ["Text"],
    "FactoryUI/TimeLock/BuildingPermitPending/btnSkip": ["Button"],
    "FactoryUI/TimeLock/BuildingPermitPending/btnDiamond": ["Button"],
    "FactoryUI/TimeLock/BuildingPermitPending/btnDiamond/Text": ["Text"],
    "FactoryUI/TimeLock/BuildingPermitPending/TextEfficiency": ["Text"],
    "EnvRoot/productLine/Path": ["PathCreator"], "EnemeyPath": ["PathCreator"],
    "EnemySpawnPos/FightUI": ["Canvas"], "EnemySpawnPos/FightUI/btnFight": ["Button", "Image"],
    "EnemySpawnPos/FightUI/btnFight/txtLevel": ["Text"],
    "TransporRoot/Transpor/Root": ["BoxCollider"],
}
FLOOR_COMPONENTS = {
    "": ["MeshRenderer", "VisibleProxy", "Animator"],
    FLOOR_UI: ["Canvas", "RectTransform"],
    FLOOR_UI + "/level": ["Text"], FLOOR_UI + "/level/IconMedal": ["Image"],
    FLOOR_UI + "/btnUpgrade": ["Button", "Image"], FLOOR_UI + "/btnUpgrade/Text": ["Text"],
    FLOOR_UI + "/btnUpgrade/FX_getCoin2/getcash": ["ParticleSystem"], FLOOR_UI + "/TextEfficiency": ["Text"],
    FLOOR_UI + "/fillBg": ["Image"], FLOOR_UI + "/fillBg/fill": ["Image"], FLOOR_UI + "/btnReset": ["Button"],
    FLOOR_UI + "/btnOilUnlock": ["Button"], FLOOR_UI + "/btnOilUnlock/txtDes": ["Text"],
    FLOOR_UI + "/btnOilStart": ["Button"], FLOOR_UI + "/OilTime/txtDes": ["Text"],
    "Root/road/Plane": ["Animator"], "Root/road/oilUnlock/FX_getCoin2/getcash": ["ParticleSystem"],
    "btnGuard": ["SoldierClickProxy", "BoxCollider"], "btnGuard/Guard/imgSoldier": ["Animator"],
}

# Animator triggers the scene code fires, by the template that must answer them.
TRIGGERS = {"Drill": ["Show", "Idle"], "Collector": ["Show", "Idle"], "CoinCount": ["Show"], "GuardHint": ["Show", "Idle"],
            "Enemy": ["Idle", "Move", "Jump", "Damage", "ATK", "Death", "Win"],
            "Soldier": ["Idle", "ATK", "Death", "DeathComplete"], "AttackHeli": ["Enter", "EnterComplete", "Out"],
            "FarmHuman": ["Walk"]}

# Component types and the field names each one reads; a misspelt field would be silently ignored.
_GRAPHIC = ["color", "raycastTarget"]
_COLLIDER = ["center", "isTrigger"]
KNOWN_COMPONENTS = {
    "MeshRenderer": ["mesh", "material", "color", "shader", "castShadows", "occluder"],
    "WorldText": ["text", "size", "color", "outline", "outlineColor"],
    "Camera": ["orthographic", "fieldOfView", "orthographicSize", "nearClip", "farClip", "depth", "cullMask",
               "cullingLayers", "excludeLayers", "clear", "backgroundColor", "viewport"],
    "Light": ["color", "intensity", "ambient", "fog", "fogColor", "fogStart", "fogEnd"],
    "BoxCollider": _COLLIDER + ["size"], "SphereCollider": _COLLIDER + ["radius"],
    "CapsuleCollider": _COLLIDER + ["radius", "height", "direction"], "MeshCollider": _COLLIDER + ["mesh"],
    "Rigidbody": ["mass", "drag", "angularDrag", "useGravity"],
    "Animator": ["controller", "speed"],
    "ParticleSystem": ["duration", "startLifetime", "loop", "playOnEnable", "startSpeed", "startSize", "startColor",
                       "endColor", "endSizeScale", "rate", "burst", "shape", "shapeRadius", "coneAngle", "gravity",
                       "maxParticles", "worldSpace"],
    "PathCreator": ["points", "closed"],
    "RectTransform": ["anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"],
    "Canvas": ["sortingOrder", "scaleMode", "referenceResolution", "matchWidthOrHeight", "renderMode"],
    "Image": _GRAPHIC + ["sprite", "size", "type", "border", "fillMethod", "fillOrigin", "fillClockwise",
                         "fillAmount"],
    "Text": _GRAPHIC + ["text", "fontSize", "alignment", "wrap", "verticalOverflow", "lineSpacing", "outline",
                        "outlineColor", "outlineWidth", "bestFit", "minFontSize"],
    "Button": ["interactable"], "SpriteRenderer": ["color"], "CanvasGroup": ["alpha", "interactable",
                                                                                "blocksRaycasts", "ignoreParentGroups"],
    "ShowProductProxy": ["productKeyList", "productPosList", "productRotateList", "productScaleList"],
    "ColorProxy": ["Color1Arr", "Color2Arr"], "OilProxy": ["Low", "Heigh"], "RotateProxy": ["speed"],
    "Txt3DProxy": ["halfStr", "fullStr", "doubleStr"], "LangProxy": ["baseKey"],
    "VisibleProxy": [], "Txt3DModule": [], "LookCameraProxy": [], "MineProxy": [], "SoldierClickProxy": [],
    "AntiqueProxy": [], "PaintSurface": [], "TriggerClick": [],
    "EnemyClickProxy": [], "WeaponProxy": ["weaponGO"], "AnimCallBack": [], "HitProxy": [], "DamageTipProxy": [],
    "NavWalker": ["area", "speed", "turnSpeed"],
    "DustProxy": ["anim", "dustGO"],
}
KNOWN_MESHES = {"box", "bevelBox", "cylinder", "cone", "sphere", "capsule", "plane", "quad", "octahedron", "hexPrism"}


# =============================================================================
# Raid figures ("Prefab/Fight/<Name>", "Prefab/Bullet/Bullet")
# =============================================================================
# Robbers and guardians are capsule figures about 0.17 units tall standing on a floor's walking surface (their
# origin at the feet, their face towards local +z, so a turn of 180 degrees shows it to the camera). The body
# that turns is "Root"; the HP bar canvas "Blood" stays upright above the head, facing the camera.

FIGURE_SCALE = 0.045          # the capsule's radius x 2 (the unit capsule is 1 across and 2 tall)
FIGURE_TOP = 0.17
FIGURE_BLOOD_Y = 0.235
FIGURE_BLOOD_SCALE = 0.0016   # canvas units to world units: the 100-unit bar is 0.16 across
ENEMY_CAPS = ["#2B2B33", "#7A2E2E", "#2F4A7A", "#3E6B3A"]      # one cap colour per robber model
ENEMY_SKINS = ["#5B5F6B", "#8A5A3C", "#6C4F8F", "#4F7F87"]     # the four skins a raid level picks from
BOSS_SKINS = ["#B0312C", "#C7821F", "#6B2FA0", "#1F7F5C"]
GUARDIAN_COLOURS = ["#3D7BE0", "#2FA36B", "#E0A030", "#8A5AD0", "#D04A6A", "#2FB0C8", "#C06A2A", "#5A6AE0",
                    "#3A9A3A", "#B04AB0", "#D0B030", "#4A8AB0", "#A05050"]


def raid_materials():
    m = {}
    for i, c in enumerate(ENEMY_SKINS):
        m[f"Enemy{i + 1}"] = {"shader": "Lit", "color": c}
    for i, c in enumerate(BOSS_SKINS):
        m[f"boss{i + 1}"] = {"shader": "Lit", "color": c}
    return m


def figure_clip(name, length, body, arm, loop=False, events=()):
    """A clip of the figure's body ("skin") and gun arm ("arm") local positions and angles."""
    tracks = []
    if body:
        tracks.append(("skin", "euler", body))
    if arm:
        tracks.append(("arm", "euler", arm))
    s = anim_state(name, length, tracks, loop=loop)
    if events:
        s["events"] = [{"time": t, "function": "AnimCallBackEvent", "argument": a} for t, a in events]
    return s


def figure_states(jump=False):
    sway = [(0, (0, 0, 0)), (0.4, (0, 0, 3)), (0.8, (0, 0, 0))]
    run = [(0, (8, 0, -6)), (0.15, (8, 0, 6)), (0.3, (8, 0, -6))]
    aim = [(0, (-90, 0, 0))]
    kick = [(0, (-90, 0, 0)), (0.08, (-110, 0, 0)), (0.25, (-90, 0, 0))]
    fall = [(0, (0, 0, 0)), (0.35, (-85, 0, 0))]
    states = [figure_clip("Idle", 0.8, sway, [(0, (0, 0, 0))], loop=True),
              figure_clip("ATK", 0.25, [(0, (0, 0, 0))], kick, loop=True),
              figure_clip("Death", 0.35, fall, [(0, (0, 0, 0))]),
              figure_clip("DeathComplete", 0.1, [(0, (-85, 0, 0))], [(0, (0, 0, 0))])]
    if jump:
        states += [figure_clip("Move", 0.3, run, [(0, (20, 0, 0))], loop=True),
                   figure_clip("Jump", 0.2, [(0, (-15, 0, 0))], aim),
                   figure_clip("infantry_jump_1_start", 0.2, [(0, (-15, 0, 0)), (0.2, (0, 0, 0))], aim),
                   figure_clip("Damage", 0.2, [(0, (10, 0, 0)), (0.2, (0, 0, 0))], None),
                   figure_clip("Win", 0.5, [(0, (0, 0, 0)), (0.25, (0, 0, 8)), (0.5, (0, 0, 0))],
                               [(0, (-160, 0, 0))], loop=True)]
    return states


def figure_controller(triggers, jump=False):
    tr = [{"from": "Any", "to": t, "trigger": t} for t in triggers]
    return {"defaultState": "Idle", "states": figure_states(jump), "transitions": tr}


def heli_controller():
    hover = [(0, (0, 0, 0)), (0.6, (0, 0.012, 0)), (1.2, (0, 0, 0))]
    spin = [(0, (0, 0, 0)), (0.15, (0, 360, 0))]

    def clip(name, length, loop=False, events=(), tilt=None):
        tracks = [("Rotor", "euler", spin), ("Body", "position", hover)]
        if tilt:
            tracks.append(("Body", "euler", tilt))
        s = anim_state(name, length, tracks, loop=loop)
        if events:
            s["events"] = [{"time": t, "function": "AnimCallBackEvent", "argument": a} for t, a in events]
        return s
    return {"defaultState": "Hover",
            "states": [clip("Hover", 1.2, loop=True), clip("Enter", 1.2, loop=True, tilt=[(0, (0, 0, -10))]),
                       clip("EnterComplete", 1.2, loop=True),
                       # Leaving: the nose dips, then "Complete" tells the view to fly off.
                       clip("Out", 0.6, events=[(0.6, "Complete")], tilt=[(0, (0, 0, 0)), (0.6, (0, 0, -18))])],
            "transitions": [{"from": "Any", "to": t, "trigger": t} for t in ("Enter", "EnterComplete", "Out")]}


def raid_controllers():
    return {"Enemy": figure_controller(["Idle", "Move", "Jump", "Damage", "ATK", "Death", "Win"], jump=True),
            "Soldier": figure_controller(["Idle", "ATK", "Death", "DeathComplete"]),
            "AttackHeli": heli_controller()}


def blood_bar(fill_sprite, extra=()):
    """The HP bar and the anchors above a figure's head (a world canvas of 140 x 60 units)."""
    bar = ui("Fill", (0, 0), (100, 14), [image("bar_bg")],
             [ui("imgFill", (0, 0), (96, 10), [image(fill_sprite, kind="Filled", fillMethod="Horizontal",
                                                     fillOrigin=0, fillAmount=1)])], active=False)
    # In front of the figure and of the floor's own panel, which stands nearer the camera than the walkway.
    return world_canvas("Blood", (0, FIGURE_BLOOD_Y, -0.07), FIGURE_BLOOD_SCALE, (140, 60),
                        # Damage numbers rise in a band 150 to 250 units below their anchor: this one puts the band
                        # just above the bar.
                        [bar, ui("DamageRoot", (0, 260), (10, 10))] + list(extra))


def figure(name, skin, cap_colour, weapon_colour, blood, comps, boss=False, controller="Anim/Enemy"):
    s = FIGURE_SCALE * (1.35 if boss else 1.0)
    h = FIGURE_TOP * (1.35 if boss else 1.0)
    body = [mesh("skin", "capsule", (0, h * 0.42, 0), (s * 1.1, h * 0.26, s), **skin),
            mesh("head", "sphere", (0, h * 0.82, 0), (s * 0.85, s * 0.85, s * 0.85), "#F1C7A0"),
            mesh("cap", "cylinder", (0, h * 0.93, 0), (s * 0.9, s * 0.22, s * 0.9), cap_colour),
            mesh("visor", "box", (0, h * 0.9, s * 0.4), (s * 0.9, s * 0.07, s * 0.4), cap_colour),
            mesh("eyes", "box", (0, h * 0.82, s * 0.4), (s * 0.6, s * 0.1, s * 0.06), "#1B1F2B", shader="Unlit"),
            group("arm", [mesh("gun", "box", (0, 0, 0.035 * h / FIGURE_TOP), (s * 0.3, s * 0.3, s * 1.1),
                               weapon_colour, children=[node("FirePos", (0, 0, 0.55))])],
                  pos=(s * 0.62, h * 0.55, 0))]
    root = group("Root", body, comps=[comp("Animator", controller=controller)])
    return node(name, comps=comps, children=[root, node("BulletPos", (0, h * 0.55, 0)), blood])


def robber_template(index, boss=False):
    name = "EnemyBoss" if boss else f"Enemy{index}"
    tip = ui("TipClick", (38, 40), (44, 44), [image("icon_hand")], active=False)
    comps = [comp("EnemyClickProxy"), comp("WeaponProxy", weaponGO="Root/arm/gun"),
             comp("BoxCollider", center=[0, FIGURE_TOP * 0.55, 0], size=[0.09, FIGURE_TOP * 1.2, 0.1])]
    return figure(name, {"material": "Materials/Enemy1"}, "#1B1B22" if boss else ENEMY_CAPS[index], "#2A2A2A",
                  blood_bar("bar_fill_red", [tip]), comps, boss=boss)


def guardian_template(soldier_id, i):
    colour = GUARDIAN_COLOURS[i % len(GUARDIAN_COLOURS)]
    relive = ui("btnRelive", (0, 6), (110, 44), [image("btn_green", hits=True), comp("Button")], [
        ui("imgBG", (0, 0), (110, 44), children=[label("txtTime", (0, 0), (100, 36), "90s", 24)])], active=False)
    level_tip = ui("tipLevel", (0, 22), (30, 30), [image("icon_upgrade")], active=False)
    emoji = ui("imgEmoj", (40, 34), (40, 40), [image("emoji0"), comp("Animator", controller="Anim/TeachBob")],
               active=False)
    comps = [comp("WeaponProxy", weaponGO="Root/arm/gun"), comp("HitProxy")]
    return figure(f"Soldier{soldier_id}", {"color": colour}, shade(colour, -0.35), "#3A4150",
                  blood_bar("bar_fill_blue", [relive, level_tip, emoji]), comps, controller="Anim/Soldier")


def damage_tip():
    return node("txtDamage", comps=[rect((0, -200), (160, 48)), text("-0", 40, "#F82727"),
                                    comp("DamageTipProxy")])


def helicopter():
    hull = "#4D6B3C"
    body = group("Body", [
        mesh("hull", "capsule", (0, 0, 0), (0.11, 0.07, 0.09), hull, (0, 0, 90)),
        mesh("glass", "sphere", (-0.06, 0.01, 0), (0.06, 0.05, 0.07), "#9FD8F0"),
        mesh("tail", "box", (0.12, 0.015, 0), (0.16, 0.02, 0.02), hull),
        mesh("fin", "box", (0.2, 0.04, 0), (0.02, 0.05, 0.01), hull),
        mesh("skidL", "box", (0, -0.06, -0.035), (0.13, 0.008, 0.008), "#2A2A2A"),
        mesh("skidR", "box", (0, -0.06, 0.035), (0.13, 0.008, 0.008), "#2A2A2A"),
        mesh("gunL", "box", (-0.05, -0.035, -0.05), (0.05, 0.012, 0.012), "#2A2A2A"),
        mesh("gunR", "box", (-0.05, -0.035, 0.05), (0.05, 0.012, 0.012), "#2A2A2A"),
    ])
    rotor = group("Rotor", [mesh("blade1", "box", (0, 0, 0), (0.26, 0.005, 0.014), "#333333"),
                            mesh("blade2", "box", (0, 0, 0), (0.014, 0.005, 0.26), "#333333")], pos=(0, 0.05, 0))
    guns = group("FirePos", [node("gun0", (-0.08, -0.035, -0.05)), node("gun1", (-0.08, -0.035, 0.05))])
    heli = group("attack_heli", [body, rotor, guns],
                 comps=[comp("Animator", controller="Anim/AttackHeli"), comp("AnimCallBack")])
    return node("AirSupport", children=[heli], active=False)


def bullet():
    return node("Bullet", active=False, children=[
        mesh("slug", "capsule", (0, 0, 0), (0.02, 0.022, 0.02), "#FFE07A", (0, 0, 90), shader="Unlit"),
        mesh("trail", "box", (0.035, 0, 0), (0.05, 0.008, 0.008), "#FFB23E", shader="Unlit")])


def raid_prefabs(t):
    out = {f"Prefab/Fight/Enemy{i}.json": robber_template(i) for i in range(4)}
    out["Prefab/Fight/EnemyBoss.json"] = robber_template(0, boss=True)
    for i, row in enumerate(t.soldiers):
        out[f"Prefab/Fight/Soldier{row['SoldierID']}.json"] = guardian_template(row["SoldierID"], i)
    out["Prefab/Fight/txtDamage.json"] = damage_tip()
    out["Prefab/Fight/AirSupport.json"] = helicopter()
    out["Prefab/Bullet/Bullet.json"] = bullet()
    return out


RAID_FIGURE_PATHS = ["Root", "Root/skin", "BulletPos", "Blood", "Blood/Fill", "Blood/Fill/imgFill",
                     "Blood/DamageRoot", "Root/arm/gun/FirePos"]
ROBBER_PATHS = RAID_FIGURE_PATHS + ["Blood/TipClick"]
GUARDIAN_PATHS = RAID_FIGURE_PATHS + ["Blood/btnRelive", "Blood/btnRelive/imgBG/txtTime", "Blood/tipLevel",
                                      "Blood/imgEmoj"]


def check_raid(t, out):
    errs = []
    robbers = [f"Enemy{i}" for i in range(4)] + ["EnemyBoss"]
    guardians = [f"Soldier{r['SoldierID']}" for r in t.soldiers]
    names = robbers + guardians
    # A free model is found again by its name: no template name may contain another.
    for a in names:
        for b in names:
            if a != b and a in b:
                errs.append(f"raid models: the name {a} is part of {b}")
    for name in names:
        tpl = out.get(f"Prefab/Fight/{name}.json")
        if tpl is None:
            errs.append(f"raid model {name}: no template")
            continue
        paths = ROBBER_PATHS if name in robbers else GUARDIAN_PATHS
        for p in paths:
            if find(tpl, p) is None:
                errs.append(f"raid model {name}: no \"{p}\"")
        ctl = "Anim/Enemy" if name in robbers else "Anim/Soldier"
        anim = fields_of(find(tpl, "Root") or {}, "Animator")
        if anim.get("controller") != ctl:
            errs.append(f"raid model {name}: \"Root\" needs an animator with {ctl}")
        if not fields_of(tpl, "WeaponProxy").get("weaponGO") or find(tpl, fields_of(tpl, "WeaponProxy")["weaponGO"]) is None:
            errs.append(f"raid model {name}: WeaponProxy.weaponGO must name its gun")
        if name in robbers and not (comps_of(tpl, "EnemyClickProxy") and comps_of(tpl, "BoxCollider")):
            errs.append(f"raid model {name}: a robber is tapped on the collider of its EnemyClickProxy")
        blood = find(tpl, "Blood")
        if blood is not None and not comps_of(blood, "Canvas"):
            errs.append(f"raid model {name}: \"Blood\" must be a world canvas")
    ctrls = raid_controllers()
    states = {s["name"] for s in ctrls["Enemy"]["states"]}
    if "infantry_jump_1_start" not in states:
        errs.append("controller Enemy: no jump state \"infantry_jump_1_start\" to scrub")
    out_clip = next((s for s in ctrls["AttackHeli"]["states"] if s["name"] == "Out"), None)
    if not out_clip or not any(e["argument"] == "Complete" for e in out_clip.get("events", [])):
        errs.append("controller AttackHeli: the leave clip \"Out\" must send \"Complete\"")
    heli = out["Prefab/Fight/AirSupport.json"]
    guns = find(heli, "attack_heli/FirePos")
    if guns is None or not guns.get("children"):
        errs.append("AirSupport: \"attack_heli/FirePos\" needs one child per gun")
    if not comps_of(find(heli, "attack_heli") or {}, "AnimCallBack"):
        errs.append("AirSupport: \"attack_heli\" needs its animator and an AnimCallBack")
    tip = out["Prefab/Fight/txtDamage.json"]
    if not (comps_of(tip, "Text") and comps_of(tip, "DamageTipProxy")):
        errs.append("txtDamage: a text with a DamageTipProxy")
    for i in range(1, 5):
        for m in (f"Enemy{i}", f"boss{i}"):
            if m not in raid_materials():
                errs.append(f"raid skins: no material {m}")
    return errs


# =============================================================================
# Tree queries
# =============================================================================

def child(n, name):
    for c in n.get("children", []):
        if c["name"] == name:
            return c
    return None


def find(n, path):
    if path == "":
        return n
    for part in path.split("/"):
        n = child(n, part) if n else None
    return n


def comps_of(n, type_name):
    return [c for c in n.get("components", []) if c["type"] == type_name]


def fields_of(n, type_name):
    cs = comps_of(n, type_name)
    return cs[0].get("fields", {}) if cs else None


def local_affine(n):
    return Affine.trs(n.get("position", (0, 0, 0)), n.get("euler", (0, 0, 0)), n.get("scale", (1, 1, 1)))


def world_affine(root, path, base=None):
    a = base or Affine()
    n = root
    if path:
        for part in path.split("/"):
            n = child(n, part)
            a = a.then(local_affine(n))
    return a


def walk(n, path=""):
    yield path, n
    for c in n.get("children", []):
        yield from walk(c, (path + "/" if path else "") + c["name"])


# =============================================================================
# Rules
# =============================================================================

def check_paths(label_, root, paths, components):
    errs = []
    for p in paths:
        if find(root, p) is None:
            errs.append(f"{label_}: missing child \"{p}\"")
    for p, types in components.items():
        n = find(root, p)
        if n is None:
            errs.append(f"{label_}: missing child \"{p}\"")
            continue
        for ty in types:
            if not comps_of(n, ty):
                errs.append(f"{label_}: \"{p or '(root)'}\" has no {ty}")
    return errs


def check_world_canvases(label_, root, base):
    """Every world panel is a WorldSpace canvas whose smallest text stays legible from the camera."""
    errs = []
    for path, n in walk(root):
        canvas = fields_of(n, "Canvas")
        if canvas is None:
            continue
        if canvas.get("renderMode") != "WorldSpace":
            errs.append(f"{label_}: canvas \"{path}\" is not WorldSpace")
            continue
        a = world_affine(root, path, base)
        depth = a.t[2] - CAMERA_POS[2]
        units = vlen(a.vector((1, 0, 0)))
        px_per_world = SCREEN[1] / (2 * depth * math.tan(math.radians(CAMERA_FOV / 2)))
        for tpath, tn in walk(n, path):
            f = fields_of(tn, "Text")
            if f is None:
                continue
            px = f["fontSize"] * units * px_per_world
            if px < MIN_TEXT_PIXELS:
                errs.append(f"{label_}: \"{tpath}\" draws {px:.1f} px tall glyphs, below {MIN_TEXT_PIXELS}")
    return errs


def check_factory(t, map_row, root):
    name = map_row["MapName"]
    is_mc = map_row["FactoryType"] == "MC"
    errs = check_paths(name, root, FACTORY_PATHS + (MC_FACTORY_PATHS if is_mc else []), FACTORY_COMPONENTS)
    if errs:
        return errs
    layers = []
    for sub in ("soil", "soilHalf"):
        kids = find(root, "EnvRoot/soil/" + sub).get("children", [])
        if len(kids) != FLOOR_COUNT:
            errs.append(f"{name}: EnvRoot/soil/{sub} has {len(kids)} layers, not {FLOOR_COUNT}")
        layers += [(sub, i, k) for i, k in enumerate(kids)]
    for sub, i, k in layers:
        a = world_affine(root, f"EnvRoot/soil/{sub}/{k['name']}")
        up = a.vector((0, 0, 1))
        if not (abs(up[0]) < 1e-6 and up[1] > 0.999 and abs(up[2]) < 1e-6):
            errs.append(f"{name}: soil layer {sub}/{k['name']} does not have its local z pointing up")
        base_y = a.t[1]
        want = slot_y(i) - CHAMBER_HALF_H
        if abs(base_y - want) > 1e-4:
            errs.append(f"{name}: soil layer {sub} {i} stands at y {base_y:.4f}, not at its slot's bottom {want:.4f}")
    if is_mc:
        mc = find(root, "EnvRoot/MCsoil").get("children", [])
        if len(mc) != FLOOR_COUNT:
            errs.append(f"{name}: EnvRoot/MCsoil has {len(mc)} layers, not {FLOOR_COUNT}")
        for k in mc:
            crack = child(k, "Crack")
            mr = fields_of(crack, "MeshRenderer") if crack else None
            if not mr or not mr.get("material"):
                errs.append(f"{name}: MC layer {k['name']} has no Crack renderer with a shared material")
            elif materials().get(mr["material"].split("/", 1)[1], {}).get("shader") != "Dissolve" or \
                    "_DissolveCutoff" not in materials()[mr["material"].split("/", 1)[1]].get("floats", {}):
                errs.append(f"{name}: MC layer {k['name']}: the crack material does not dissolve on _DissolveCutoff")
    # Drill models and one idle and one drilling effect per model.
    models = find(root, "EnvRoot/drill/DrillModle").get("children", [])
    idle = find(root, "EnvRoot/drill/DrillIdleRoot").get("children", [])
    run = find(root, "EnvRoot/drill/DrillRoot").get("children", [])
    if not models or len(models) != len(idle) or len(models) != len(run):
        errs.append(f"{name}: {len(models)} drill models but {len(idle)} idle and {len(run)} drilling effects")
    for i, m in enumerate(models):
        holder = child(m, "Root") if i == 0 else m
        if holder is None or not comps_of(holder, "Animator"):
            errs.append(f"{name}: drill model {i} has no animator " + ("on its child Root" if i == 0 else "on itself"))
    for fx in idle + run:
        cp = fields_of(fx, "ColorProxy")
        if cp is None or len(cp.get("Color1Arr", [])) != 5 or len(cp.get("Color2Arr", [])) != 5:
            errs.append(f"{name}: drill effect {fx['name']} needs a ColorProxy with five colour pairs")
        for part in ("Sparks", "Sparks2"):
            s = child(fx, part)
            if s is None or not comps_of(s, "MeshRenderer") or not fields_of(s, "MeshRenderer").get("material"):
                errs.append(f"{name}: drill effect {fx['name']} lacks \"{part}\" with a shared-material renderer")
    for fx in idle:
        if child(fx, "dust") is None:
            errs.append(f"{name}: idle drill effect {fx['name']} has no child \"dust\"")
    for d in range(FLOOR_COUNT):
        tip = 8.7 - (d * FLOOR_HEIGHT + (0.61 if d > 4 else 0)) - 0.65 + DRILL_TIP
        if not slot_y(d) - CHAMBER_HALF_H < tip < slot_y(d):
            errs.append(f"{name}: at depth {d} the drill bit ends at y {tip:.3f}, outside the lower half of its layer")
    # Oil jars.
    jars = find(root, "OilRoot").get("children", [])
    if len(jars) < 3 or any(not comps_of(j, "OilProxy") for j in jars):
        errs.append(f"{name}: OilRoot needs at least 3 jars, each with an OilProxy")
    # Collector and shelves are hidden templates.
    transpor = find(root, "TransporRoot/Transpor")
    shalf = find(root, "EnvRoot/productLine/shelfs/shalf")
    if transpor.get("active", True) or shalf.get("active", True):
        errs.append(f"{name}: the collector and shelf templates must be hidden")
    if not any(comps_of(n, "Animator") for _, n in walk(transpor)):
        errs.append(f"{name}: the collector has no animator for Show/Idle")
    for p in ("EnvRoot/productLine/Path", "EnemeyPath"):
        if len(fields_of(find(root, p), "PathCreator").get("points", [])) < 2:
            errs.append(f"{name}: path \"{p}\" needs at least two points")
    for p in RESCALED_TO_ONE:
        n = find(root, p)
        if n is not None and "scale" in n:
            errs.append(f"{name}: \"{p}\" is scaled {n['scale']}, but the code sets its scale back to one")
    ui_pos = find(root, "FactoryUI").get("position")
    if ui_pos is None or vlen(vsub(ui_pos, FACTORY_UI_POS)) > 1e-6:
        errs.append(f"{name}: FactoryUI is not at the first slot {FACTORY_UI_POS}")
    errs += check_line(name, root)
    errs += check_world_canvases(name, root, Affine())
    return errs


def check_line(name, root):
    """The product line must pick products up at every floor and hand them to the cart."""
    errs = []
    line = world_affine(root, "EnvRoot/productLine")
    up = line.vector((0, -1, 0))
    if up[1] <= 0:
        errs.append(f"{name}: the product line's local -y does not point up")
        return errs
    y_top = line.point((0, LINE_UP_LIMIT, 0))[1]
    y_bottom = line.point((0, LINE_SPAWN_Y, 0))[1]
    spacing = 105 * abs(line.vector((0, 1, 0))[1])
    for i in range(FLOOR_COUNT):
        y = slot_y(i) + BELT_TOP + PRODUCT_SIZE / 2
        if not (y_bottom <= y <= y_top):
            errs.append(f"{name}: floor {i + 1}'s products (y {y:.3f}) are outside the rising shelves "
                        f"({y_bottom:.3f}..{y_top:.3f})")
    if spacing >= 4:
        errs.append(f"{name}: shelves are {spacing:.2f} apart, wider than the 4-unit pick-up reach")
    target_x = FLOOR_X + BELT_END_X
    if abs(line.t[0] - target_x) > 0.5:
        errs.append(f"{name}: the line stands {abs(line.t[0] - target_x):.2f} from the belts' end")
    hand_off = line.point((0, LINE_UP_LIMIT, LINE_BACK_LIMIT))
    path_n = find(root, "EnvRoot/productLine/Path")
    path_a = world_affine(root, "EnvRoot/productLine/Path")
    pts = [path_a.point(p) for p in fields_of(path_n, "PathCreator")["points"]]
    if vlen(vsub(pts[0], hand_off)) > 0.01:
        errs.append(f"{name}: the carrier path starts at {tuple(round(v, 3) for v in pts[0])}, "
                    f"not at the shelves' hand-off {tuple(round(v, 3) for v in hand_off)}")
    # The cart, as its colliders build it.
    transpor = find(root, "TransporRoot/Transpor")
    cart = world_affine(root, "TransporRoot/Transpor/Root")
    boxes = []
    for c in comps_of(find(root, "TransporRoot/Transpor/Root"), "BoxCollider"):
        f = c["fields"]
        centre = cart.point(f.get("center", (0, 0, 0)))
        size = [abs(v) for v in cart.vector(f["size"])]
        boxes.append((tuple(centre[k] - size[k] / 2 for k in range(3)), tuple(centre[k] + size[k] / 2 for k in range(3))))
    bed = min(boxes, key=lambda b: b[1][1])
    bed_top = bed[1][1]
    if bed_top <= DROP_GROUND_Y + 0.05:
        errs.append(f"{name}: the cart bed (top {bed_top:.3f}) does not lift resting products above y {DROP_GROUND_Y}")
    walls = [b for b in boxes if b is not bed]
    # Inner faces of the four walls, as the colliders stand.
    x0 = max(b[1][0] for b in walls if b[1][0] < CART_POS[0])
    x1 = min(b[0][0] for b in walls if b[0][0] > CART_POS[0])
    z0 = max(b[1][2] for b in walls if b[1][2] < CART_POS[2])
    z1 = min(b[0][2] for b in walls if b[0][2] > CART_POS[2])
    bx0, bx1, bz0, bz1 = DROP_BOUNDS
    outer = (min(b[0][0] for b in boxes), max(b[1][0] for b in boxes), min(b[0][2] for b in boxes),
             max(b[1][2] for b in boxes))
    if not (bx0 <= outer[0] and outer[1] <= bx1 and bz0 <= outer[2] and outer[3] <= bz1):
        errs.append(f"{name}: the cart's walls reach outside the drop bounds {DROP_BOUNDS}")
    wall_top = max(b[1][1] for b in walls)
    end = pts[-1]
    margin = 0.05
    if not (x0 + margin < end[0] < x1 - margin and z0 + margin < end[2] < z1 - margin and end[1] > wall_top + 0.1):
        errs.append(f"{name}: the carrier path ends at {tuple(round(v, 3) for v in end)}, not above the cart")
    # A drop leaves the carrier with the push of one fixed step and falls onto the bed.
    fall = end[1] - (bed_top + PRODUCT_SIZE / 2)
    vy = 4 * FIXED_STEP
    time = (vy + math.sqrt(vy * vy + 2 * 9.81 * fall)) / 9.81
    for fx in DROP_FORCE_X:
        x = end[0] + fx * FIXED_STEP * time
        if not (x0 + PRODUCT_SIZE / 2 < x < x1 - PRODUCT_SIZE / 2):
            errs.append(f"{name}: a drop pushed with {fx:.0f} lands at x {x:.3f}, outside the cart")
    ground = find(root, "EnvRoot/surface/groundCollider")
    if ground is None:
        errs.append(f"{name}: no ground collider around the cart")
    else:
        g = world_affine(root, "EnvRoot/surface/groundCollider")
        top = g.point((0, 0, 0))[1] + fields_of(ground, "BoxCollider")["size"][1] / 2
        if not (DROP_GONE_Y < top + PRODUCT_SIZE / 2 <= DROP_GROUND_Y):
            errs.append(f"{name}: the ground collider's top {top:.3f} does not count as the ground (<= {DROP_GROUND_Y})")
    spawn = find(transpor, "SpawnPoint").get("position", (0, 0, 0))
    root_pos = find(transpor, "Root").get("position", (0, 0, 0))
    if vlen(vsub(spawn, root_pos)) > 1e-6:
        errs.append(f"{name}: the cart body does not rest at its SpawnPoint")
    return errs


UNIT_CORNERS = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
MESH_EXTENT = {"plane": (10, 0, 10), "quad": (1, 1, 0), "capsule": (1, 2, 1)}


def mesh_corners(n, a):
    ext = MESH_EXTENT.get(fields_of(n, "MeshRenderer")["mesh"], (1, 1, 1))
    return [a.point(tuple(c[k] * ext[k] for k in range(3))) for c in UNIT_CORNERS]


def on_screen(corners, cam):
    """Conservative view test of a set of world points from a camera looking along +z."""
    t = math.tan(math.radians(CAMERA_FOV / 2))
    aspect = SCREEN[0] / SCREEN[1]
    pts = []
    for p in corners:
        d = p[2] - cam[2]
        if d <= 0.1:
            return True
        pts.append(((p[0] - cam[0]) / (d * t * aspect), (p[1] - cam[1]) / (d * t)))
    return (min(x for x, _ in pts) < 1 and max(x for x, _ in pts) > -1 and
            min(y for _, y in pts) < 1 and max(y for _, y in pts) > -1)


def check_culling(name, root):
    """Everything under Root is switched off while the floor's own renderer is out of view, so wherever
    the camera may go, nothing under Root may be on screen while that renderer is not."""
    base = Affine.trs((FLOOR_X, FLOOR_TOP_Y, FLOOR_Z), (0, 0, 0), (1, 1, 1))
    own = mesh_corners(root, base)
    parts = []
    for path, n in walk(find(root, "Root"), "Root"):
        if comps_of(n, "MeshRenderer"):
            parts.append((path, mesh_corners(n, world_affine(root, path, base))))
        if comps_of(n, "Canvas"):
            a = world_affine(root, path, base)
            w, h = fields_of(n, "RectTransform")["sizeDelta"]
            parts.append((path, [a.point((x * w / 2, y * h / 2, 0)) for x in (-1, 1) for y in (-1, 1)]))
    errs = []
    steps = 46
    for k in range(steps + 1):
        cx = CAMERA_X_RANGE[0] + (CAMERA_X_RANGE[1] - CAMERA_X_RANGE[0]) * k / steps
        cam = (cx, FLOOR_TOP_Y, CAMERA_POS[2])
        if on_screen(own, cam):
            continue
        seen = [p for p, c in parts if on_screen(c, cam)]
        if seen:
            errs.append(f"{name}: with the camera at x {cx:.2f} \"{seen[0]}\" shows while the floor counts as unseen")
            break
    return errs


def check_floor(name, root):
    errs = check_paths(name, root, FLOOR_PATHS, FLOOR_COMPONENTS)
    if errs:
        return errs
    stars = find(root, FLOOR_UI + "/stars").get("children", [])
    if len(stars) != 5 or any(not s.get("children") or not comps_of(s["children"][0], "Image") for s in stars):
        errs.append(f"{name}: stars needs 5 children, each with a first child Image")
    steps = find(root, "Root/road/Level").get("children", [])
    if len(steps) != 5:
        errs.append(f"{name}: Root/road/Level has {len(steps)} step models, not 5")
    anim = fields_of(root, "Animator")
    if not anim.get("controller"):
        errs.append(f"{name}: the appearing animator has no controller")
    mr = fields_of(root, "MeshRenderer")
    if mr.get("mesh") not in ("quad", "box", "bevelBox"):
        errs.append(f"{name}: the visibility renderer should be the chamber's back wall")
    base = Affine.trs((FLOOR_X, FLOOR_TOP_Y, FLOOR_Z), (0, 0, 0), (1, 1, 1))
    start = world_affine(root, "Root/StartPoint", base).t
    target = world_affine(root, "Root/TargetPoint", base).t
    if not target[0] < start[0]:
        errs.append(f"{name}: products must run towards the product line (left)")
    errs += check_world_canvases(name, root, base)
    errs += check_culling(name, root)
    return errs


def check_spacing(t, root):
    """Each character a pop-up can show sits in exactly one advance list and has a glyph template."""
    errs = []
    f = fields_of(root, "Txt3DProxy")
    if f is None:
        return ["TxtProxy: no Txt3DProxy on the root"]
    lists = {k: f.get(k, "") for k in ("halfStr", "fullStr", "doubleStr")}
    glyphs = set(glyph_names(t))
    for c in popup_chars(t):
        holders = [k for k, v in lists.items() if c in v]
        if len(holders) != 1:
            errs.append(f"TxtProxy: \"{c}\" is in {holders or 'no list'}, not in exactly one")
        if ("dot" if c == "." else c) not in glyphs:
            errs.append(f"TxtProxy: \"{c}\" has no glyph template")
    for k, v in lists.items():
        if len(set(v)) != len(v):
            errs.append(f"TxtProxy: {k} repeats a character")
    return errs


def check_pooled_effect(name, root):
    """The pool takes the effect back after its root emitter's duration plus start lifetime: those stay as the
    game expects them, nothing loops, and no emitter below is still drawing when the effect is put away."""
    label_ = f"Particles/{name}"
    ps = fields_of(root, "ParticleSystem")
    if ps is None:
        return [f"{label_}: no ParticleSystem on the root (the pool plays and recycles it by that one)"]
    duration = ps.get("duration", PARTICLE_DEFAULTS["duration"])
    lifetime = ps.get("startLifetime", PARTICLE_DEFAULTS["startLifetime"])
    errs = []
    if (duration, lifetime) != POOLED_TIMINGS[name]:
        errs.append(f"{label_}: duration {duration} / startLifetime {lifetime}, the game expects "
                    f"{POOLED_TIMINGS[name][0]} / {POOLED_TIMINGS[name][1]}")
    for path, n in walk(root):
        for c in comps_of(n, "ParticleSystem"):
            f = {**PARTICLE_DEFAULTS, **c.get("fields", {})}
            if f["loop"]:
                errs.append(f"{label_}: \"{path or '(root)'}\" loops, so it never finishes before the recycle")
            emitting = f["duration"] if f["rate"] > 0 else 0.0
            if emitting + f["startLifetime"] > duration + lifetime + 1e-6:
                errs.append(f"{label_}: \"{path or '(root)'}\" still has particles after the effect is recycled")
    return errs


def check_refs(label_, root, assets, mats, ctrls, sprites):
    errs = []
    for path, n in walk(root):
        for c in n.get("components", []):
            ty = c["type"]
            f = c.get("fields", {})
            if ty not in KNOWN_COMPONENTS:
                errs.append(f"{label_}: \"{path}\" has an unknown component type {ty}")
            else:
                for fname in f:
                    if fname not in KNOWN_COMPONENTS[ty]:
                        errs.append(f"{label_}: \"{path}\": {ty} has no field \"{fname}\"")
            if ty == "MeshRenderer":
                if f.get("mesh") not in KNOWN_MESHES:
                    errs.append(f"{label_}: \"{path}\" uses an unknown mesh {f.get('mesh')}")
                m = f.get("material")
                if m and m.split("/", 1)[1] not in mats and not (assets / (m + ".json")).exists():
                    errs.append(f"{label_}: \"{path}\" uses a missing material {m}")
            if ty == "Animator":
                ctl = f.get("controller", "")
                cname = ctl.split("/", 1)[1] if "/" in ctl else ""
                if cname not in ctrls:
                    errs.append(f"{label_}: \"{path}\" uses a missing controller {ctl}")
                else:
                    used = {tr.get("trigger") for tr in ctrls[cname]["transitions"]}
                    for trig in TRIGGERS.get(cname, []):
                        if trig not in used:
                            errs.append(f"{label_}: controller {cname} does not answer the trigger {trig}")
                    names = {s["name"] for s in ctrls[cname]["states"]}
                    for s in ctrls[cname]["states"]:
                        for tr in s["tracks"]:
                            if tr["path"] and find(n, tr["path"]) is None:
                                errs.append(f"{label_}: \"{path}\": {cname} animates a missing \"{tr['path']}\"")
                    if ctrls[cname]["defaultState"] not in names:
                        errs.append(f"{label_}: controller {cname} has no default state")
            if ty == "Image":
                sp = f.get("sprite", "")
                if not sp.startswith("Atlas/UI/") or sp[len("Atlas/UI/"):] not in sprites:
                    errs.append(f"{label_}: \"{path}\" uses a missing sprite {sp}")
    return errs


# =============================================================================
# Build, write, check
# =============================================================================


# =============================================================================
# Farm scene ("Prefab/Farm/*"): a sunny valley on its own layer, seen only through its own camera
# =============================================================================

FARM_LAYER = "Farm"
FARM_GROUND_Y = -4.0
FARM_CAMERA_POS = (45.0, 36.0, 44.0)
FARM_CAMERA_EULER = (50.0, -45.0, 0.0)   # looks down at the parked truck; the ground-projected forward is (-1, 0, 1)
FARM_CAMERA_FOV = 55.0
FARM_PAN_MIN = (2.2, -10.9)              # x, z of the camera's pan range
FARM_PAN_MAX = (112.5, 119.0)
FARM_UI_SCALE = 0.025                    # canvas units to world units on the farm's panels
FARM_SITES = [(8.0, 0.0, 92.0), (40.0, 0.0, 113.0), (8.0, 0.0, 134.0)]
FARM_SITE_TINT = ["#C98B4A", "#F2F2EC", "#7FC8E8"]     # what each site's minerals look like
TRUCK_PARK = (21.4, 2.73, 67.411)
TRUCK_SPAWN = (-114.9, 2.73, 67.411)
TRUCK_HIDE = (149.0, 2.73, 67.411)
TRUCK_PARENT_Y = -6.73
TRUCK_DROP_AT = (21.4, 1.0, 68.6)        # where every mineral path ends, over the parked truck's bed
FARM_BELT_X = 24.0
FARM_BELT_TOP = -3.5
FARM_BELT_SEGMENTS = 9
FARM_BELT_START_Z = 72.0
FARM_BELT_LEN = 7.0
FARM_PILE = (14.0, FARM_GROUND_Y, 60.0)
# The bubble's spots, about the point the farm camera looks at when the farm opens (the parked truck): a few
# units along the screen's right (x + z) and up (z - x), all in that first view.
FARM_BUBBLE_SPOTS = [(round(21.3 + 0.7071 * (r - f), 2), -1.0, round(67.7 + 0.7071 * (r + f), 2))
                     for r, f in [(-7, -4), (0, -7), (7, -4), (-7, 5), (0, 7), (7, 5)]]
FARM_GOLD_COIN = "#F7C531"
FARM_GRASS = "#79C04A"
FARM_GRASS_DARK = "#5EA33A"
FARM_DIRT = "#A0713F"
FARM_WOOD = "#B47A43"
FARM_ROOF = "#D2463A"


def farm_rot(p):
    """A world offset as the camera sees it: the world canvases face the farm camera."""
    return p


def farm_canvas(name, pos, size, children, active=True):
    return world_canvas(name, pos, FARM_UI_SCALE, size, children, active, FARM_CAMERA_EULER)


def cost_button(name, pos, sprite, icon, size=(200, 84), active=True, txt="0", ad=False):
    kids = [ui("iconBg", (-58, 0), (0, 0), children=[
        ui("icon", (0, 0), (52, 52), [image(icon)])])]
    kids.append(label("Text", (24, 0), (110, 60), txt, 40))
    if ad:
        kids = [ui("icon", (-50, 0), (60, 60), [image("ads06")]), label("Text", (24, 0), (110, 60), "FREE", 36)]
    return button(name, pos, size, sprite, kids, active=active, kind="Sliced")


def farm_ground():
    parts = [box("Grass", (-130, -5, -40), (160, FARM_GROUND_Y, 160), FARM_GRASS),
             box("Road", (-130, -4.0, 63.9), (160, -3.96, 70.9), "#C9B58A"),
             box("Yard", (0, -4.0, 50), (30, -3.97, 63.9), "#B99B6A")]
    # Crop fields in rows, a pond and trees scattered over the rest, clear of the road and the belt.
    for f, (x0, z0, crop) in enumerate([(-14, 72, "#E8C547"), (-14, 84, "#5FB83A"), (32, 50, "#E8C547"),
                                        (32, 40, "#8FD14F")]):
        rows = [box(f"Row{k}", (x0, -4.0, z0 + k * 1.6), (x0 + 14, -3.4, z0 + k * 1.6 + 0.9), crop)
                for k in range(6)]
        parts.append(group(f"Field{f}", [box("Soil", (x0 - 0.5, -4.0, z0 - 0.5), (x0 + 14.5, -3.9, z0 + 9.5),
                                              "#9A6B3C")] + rows))
    parts.append(mesh("Pond", "cylinder", (-4, -3.97, 52), (12, 0.06, 8), "#5BB8E8"))
    rnd = Lcg(hash_name("farm"))
    for i in range(70):
        x = -25 + rnd.next() * 130
        z = 5 + rnd.next() * 150
        if 62 < z < 73 or (FARM_BELT_X - 4 < x < FARM_BELT_X + 4 and z > 70) or (-16 < x < 48 and 36 < z < 62):
            continue
        if (-15 < x < 1 and 71 < z < 94) or (31 < x < 47 and 39 < z < 60):
            continue
        if i % 3 == 0:
            h = 2.5 + rnd.next() * 2
            parts.append(group(f"Tree{i}", [
                mesh("Trunk", "cylinder", (0, 0.6, 0), (0.5, 1.2, 0.5), FARM_WOOD),
                mesh("Crown", "cone", (0, 1.2 + h / 2, 0), (h * 0.8, h, h * 0.8), "#3E9A3A")],
                pos=(x, FARM_GROUND_Y, z)))
            continue
        sz = 0.8 + rnd.next() * 1.2
        parts.append(mesh(f"Bush{i}", "sphere", (x, FARM_GROUND_Y + sz * 0.35, z), (sz * 1.6, sz, sz * 1.6),
                          FARM_GRASS_DARK))
    return group("Ground", parts, comps=[comp("BoxCollider", center=[15, -4.5, 60], size=[290, 1, 200])])


def farm_truck():
    body = "#F5B326"
    kids = [
        box("Chassis", (-3.2, 0.6, -1.5), (3.2, 1.2, 1.5), "#3A3F4B"),
        box("Bed", (-3.0, 1.2, -1.4), (1.4, 2.2, 1.4), body),
        box("WallBack", (-3.2, 2.2, -1.5), (-2.9, 3.0, 1.5), shade(body, -0.15)),
        box("WallFront", (1.1, 2.2, -1.5), (1.4, 3.0, 1.5), shade(body, -0.15)),
        box("WallLeft", (-3.2, 2.2, 1.2), (1.4, 3.0, 1.5), shade(body, -0.1)),
        box("WallRight", (-3.2, 2.2, -1.5), (1.4, 3.0, -1.2), shade(body, -0.1)),
        box("Cab", (1.5, 1.2, -1.4), (3.4, 3.4, 1.4), body),
        box("Window", (3.38, 2.3, -1.1), (3.46, 3.1, 1.1), "#9FDcF5"),
    ]
    for i, (x, z) in enumerate([(-2.0, -1.5), (-2.0, 1.5), (2.2, -1.5), (2.2, 1.5)]):
        # The wheel turns about its axle (z); the bar across its hub shows it turning.
        side = 1 if z > 0 else -1
        kids.append(group(f"Wheel{i}", [
            mesh("Tire", "cylinder", (0, 0, 0), (1.2, 0.4, 1.2), "#22262E", euler=(90, 0, 0)),
            mesh("Hub", "box", (0, 0, 0.21 * side), (0.85, 0.2, 0.04), "#C9CED6")], pos=(x, 0.6, z)))
    # The bed holds what drops in: a thick floor (fast minerals do not pass through) and four walls.
    cols = [comp("BoxCollider", center=[-0.8, 1.7, 0], size=[4.4, 1.0, 2.8]),
            comp("BoxCollider", center=[-3.05, 2.6, 0], size=[0.3, 1.6, 3.0]),
            comp("BoxCollider", center=[1.25, 2.6, 0], size=[0.3, 1.6, 3.0]),
            comp("BoxCollider", center=[-0.9, 2.6, 1.35], size=[4.6, 1.6, 0.3]),
            comp("BoxCollider", center=[-0.9, 2.6, -1.35], size=[4.6, 1.6, 0.3])]
    kids.append(node("Suck", (-0.8, 2.3, 0)))
    cols.append(comp("Animator", controller="Anim/FarmTruck"))
    return node("car", TRUCK_PARK, comps=cols, children=kids, active=False)


def farm_level_models(prefix, build_one, count=5, comps=()):
    return [group(f"Lv{i + 1}", build_one(i), active=(i == 0), comps=comps) for i in range(count)]


def drill_level(i):
    col = ["#8E98A3", "#D07A3A", "#F5C332", "#22B866", "#A050E0"][i]
    parts = [mesh("Tower", "cylinder", (0, 2.5, 0), (1.5 + 0.1 * i, 5.0, 1.5 + 0.1 * i), col),
             mesh("Cap", "cone", (0, 5.4, 0), (2.0, 0.8, 2.0), shade(col, -0.25)),
             group("Conveyor", [group("Root", [
                 group("Bit", [mesh("Rod", "cylinder", (0, 2.0, 0), (0.3, 3.6, 0.3), "#5E6570"),
                               mesh("Tip", "cone", (0, -0.1, 0), (0.8, 1.0, 0.8), "#5E6570", euler=(180, 0, 0))] +
                       [mesh(f"Fin{k}", "box", (0.2 * math.cos(k * 2.1), 0.6 + 0.9 * k, 0.2 * math.sin(k * 2.1)),
                             (0.12, 0.5, 0.4), "#F5B326", (0, -k * 120, 25)) for k in range(3)]),
                 mesh("Head", "box", (0, 4.0, 0), (0.9, 0.6, 0.9), shade(col, -0.25))],
                 comps=[comp("Animator", controller="Anim/FarmDrill")])], pos=(1.4, 0.2, 0))]
    for k in range(i):
        parts.append(box(f"Band{k}", (-0.85 - 0.05 * i, 1.0 + k * 0.9, -0.85 - 0.05 * i),
                         (0.85 + 0.05 * i, 1.25 + k * 0.9, 0.85 + 0.05 * i), "#F4F8FF"))
    return parts


def factory_level(i):
    col = ["#8E98A3", "#6F8FD0", "#E0B040", "#E05F5F", "#9D6BE0"][i]
    parts = [mesh("Chimney", "cylinder", (1.2, 5.5, 1.2), (0.8, 3.0 + 0.5 * i, 0.8), col),
             mesh("Roof", "box", (0, 4.3, 0), (5.4, 0.6, 5.4), shade(col, -0.2))]
    for k in range(i):
        parts.append(mesh(f"Tank{k}", "cylinder", (-1.8 + k * 1.2, 5.2, -1.6), (0.9, 1.2, 0.9), shade(col, 0.3)))
    # The working parts face the camera (the +x wall, over the output belt).
    # Moving parts are yellow, like the drill's fins and the belts' cleats.
    teeth = [mesh(f"Tooth{k}", "box", (0, 0.95 * math.cos(k * math.pi / 3), 0.95 * math.sin(k * math.pi / 3)),
                  (0.14, 0.4, 0.4), "#D99A1E", (k * 60, 0, 0)) for k in range(6)]
    parts.append(group("Gear", [mesh("Wheel", "cylinder", (0, 0, 0), (1.7, 0.18, 1.7), "#F5B326",
                                     euler=(0, 0, 90)),
                                mesh("Axle", "box", (0.12, 0, 0), (0.08, 1.4, 0.24), "#3A3F4B")] + teeth,
                       pos=(2.62, 2.6, -1.1)))
    parts.append(group("Smoke", [mesh("Puff", "sphere", (0, 0, 0), (0.7, 0.7, 0.7), "#EEF1F5")],
                       pos=(1.2, 5.5 + (3.0 + 0.5 * i) / 2, 1.2)))
    step = (FACTORY_BELT_X[1] - FACTORY_BELT_X[0]) / FACTORY_BELT_SLATS
    slats = [box(f"Slat{k}", (x - 0.06, 0, -0.55), (x + 0.06, 0.06, 0.55), "#F5B326")
             for k, x in enumerate(FACTORY_BELT_X[0] + step * k for k in range(FACTORY_BELT_SLATS))]
    parts.append(group("Belt", [group("Slats", slats)], pos=(0, 1.0, 0),
                       comps=[comp("Animator", controller="Anim/FarmBelt")]))
    return parts


def car_level(i):
    """A small truck driving along its own z (the way the car's paths run)."""
    col = ["#E05F5F", "#3FA2F2", "#5ED918", "#F5C332", "#B46CFF"][i]
    s = 1.0 + 0.1 * i
    # The bed's origin is its back edge on the body: tipping it (about x) raises its front and pours the load out
    # of the back. The load ("Dust") grows from the bed's floor.
    bed = group("Bed", [
        box("Tray", (-0.65 * s, 0, 0), (0.65 * s, 0.12, 1.6 * s), shade(col, 0.15)),
        box("WallL", (-0.65 * s, 0.12, 0), (-0.55 * s, 0.5, 1.6 * s), shade(col, 0.15)),
        box("WallR", (0.55 * s, 0.12, 0), (0.65 * s, 0.5, 1.6 * s), shade(col, 0.15)),
        box("WallFront", (-0.65 * s, 0.12, 1.5 * s), (0.65 * s, 0.5, 1.6 * s), shade(col, 0.15)),
        group("Dust", [box("Load", (-0.5 * s, 0, -0.7 * s), (0.5 * s, 0.5, 0.7 * s), FARM_DIRT)],
              pos=(0, 0.12, 0.8 * s), active=False)], pos=(0, 1.1, -1.2 * s),
        comps=[comp("Animator", controller="Anim/FarmLoad")])
    return [box("Body", (-0.7 * s, 0.3, -1.2 * s), (0.7 * s, 1.1, 1.2 * s), col),
            box("Cab", (-0.6 * s, 1.1, 0.5 * s), (0.6 * s, 1.8, 1.2 * s), shade(col, -0.2)), bed]


def car_levels(site_path):
    """The car's level models, each with the DustProxy that names its load and the load's animator."""
    out = []
    for i in range(5):
        lv = f"{site_path}/Car/Root/Lv{i + 1}"
        out.append(group(f"Lv{i + 1}", car_level(i), active=(i == 0), comps=[
            comp("DustProxy", anim=f"{lv}/Bed", dustGO=f"{lv}/Bed/Dust")]))
    return out


FACTORY_BELT_SLATS = 3
FACTORY_BELT_X = (2.56, 3.54)      # the factory's output belt, from the wall to its end (factory-local x)
FARM_TRIGGERS = {"FarmTruck": ["Show", "Idle"], "FarmLoad": ["Idle"]}
TRIGGERS.update(FARM_TRIGGERS)
# The car's load animator is scrubbed by the car's loading and unloading clocks: these states must be there.
FARM_LOAD_STATES = ["show", "Up", "Idle"]


def farm_slats(period, step):
    """Evenly spaced cleats riding a belt: the row moves on by one spacing, then starts over, which looks the same
    as every cleat going round (one track for the whole row)."""
    return [("Slats", "position", [(0.0, (0, 0, 0)), (period, (step, 0, 0))])]


def farm_controllers():
    """The farm's moving parts. The drill's and the factory's run at their track's speed (the views set it); the
    car's load is scrubbed by the car's own clocks; the truck's wheels turn while it drives."""
    turn = lambda path, sec, axis, turns: (path, "euler", [
        (0.0, (0, 0, 0)), (sec, tuple(360 * turns if k == axis else 0 for k in range(3)))])
    c = {}
    # The rod drives into the ground and back out while its bit turns.
    c["FarmDrill"] = {"defaultState": "Dig", "transitions": [], "states": [anim_state("Dig", 0.8, [
        ("", "position", [(0, (0, 0, 0)), (0.5, (0, -0.7, 0)), (0.8, (0, 0, 0))]),
        turn("Bit", 0.8, 1, -2)], loop=True)]}
    c["FarmFactory"] = {"defaultState": "Work", "transitions": [], "states": [anim_state("Work", 1.2, [
        turn("Gear", 1.2, 0, 1),
        ("Smoke/Puff", "position", [(0, (0, 0, 0)), (1.2, (0.3, 1.8, 0))]),
        ("Smoke/Puff", "scale", [(0, (0.3, 0.3, 0.3)), (0.9, (1.2, 1.2, 1.2)), (1.2, (0, 0, 0))])], loop=True)]}
    step = (FACTORY_BELT_X[1] - FACTORY_BELT_X[0]) / FACTORY_BELT_SLATS
    c["FarmBelt"] = {"defaultState": "Run", "transitions": [], "states": [anim_state(
        "Run", 1.0 / FACTORY_BELT_SLATS, farm_slats(1.0 / FACTORY_BELT_SLATS, step), loop=True)]}
    flat = ("", "euler", [(0, (0, 0, 0))])
    c["FarmLoad"] = {
        "defaultState": "Idle",
        "states": [anim_state("Idle", 1.0, [flat, ("Dust", "scale", [(0, (1, 1, 1))])]),
                   anim_state("show", 1.0, [flat, ("Dust", "scale", [(0, (1, 0.1, 1)), (0.7, (1, 1.15, 1)),
                                                                    (1.0, (1, 1, 1))])]),
                   anim_state("Up", 1.0, [("", "euler", [(0, (0, 0, 0)), (0.35, (-40, 0, 0)), (0.75, (-40, 0, 0)),
                                                         (1.0, (0, 0, 0))])])],
        "transitions": [{"from": "Any", "to": "Idle", "trigger": "Idle"}]}
    c["FarmTruck"] = show_idle(anim_state("Show", 0.3, [turn(f"Wheel{i}", 0.3, 2, -1) for i in range(4)], loop=True),
                               anim_state("Idle", 1.0))
    return c


def check_farm_motion(root):
    """Every level model carries what its view drives, and the truck its wheels' animator."""
    errs = []
    ctrls = farm_controllers()

    def controller_of(n):
        f = fields_of(n, "Animator") if n is not None else None
        return f.get("controller", "").split("/", 1)[-1] if f else None

    for s in find(root, "FarmBuild/Mines").get("children", []):
        where = f"Farm/Mine_1 site {s['name']}"
        for lv in find(s, "Drill/Model/Level").get("children", []):
            if controller_of(find(lv, "Conveyor/Root")) != "FarmDrill":
                errs.append(f"{where}: drill {lv['name']} has no FarmDrill animator on \"Conveyor/Root\"")
        for lv in find(s, "factory/Level").get("children", []):
            if not any(comps_of(n, "Animator") for _, n in walk(lv)):
                errs.append(f"{where}: factory {lv['name']} has no animator")
        for lv in find(s, "Car/Root").get("children", []):
            if "levelEffect" in lv["name"]:
                continue
            f = fields_of(lv, "DustProxy")
            if f is None:
                errs.append(f"{where}: car {lv['name']} has no DustProxy")
                continue
            anim, dust = find(root, f.get("anim", "")), find(root, f.get("dustGO", ""))
            name = controller_of(anim)
            states = {st["name"] for st in ctrls.get(name, {}).get("states", [])}
            if anim is None or not set(FARM_LOAD_STATES) <= states:
                errs.append(f"{where}: car {lv['name']}: DustProxy.anim needs an animator with the states "
                            f"{', '.join(FARM_LOAD_STATES)}")
            if dust is None or dust.get("active", True):
                errs.append(f"{where}: car {lv['name']}: DustProxy.dustGO must name the load, hidden at first")
    if controller_of(find(root, "FarmBuild/Engineering vehicle/car")) != "FarmTruck":
        errs.append("Farm/Mine_1: the truck needs the FarmTruck animator")
    return errs


def farm_site(index, pos):
    sx, sy, sz = pos
    fx, fy, fz = 8.0, -4.0, -5.0                      # the factory, from the site
    out_world = (sx + fx + 3.0, sy + fy + 1.0, sz + fz)
    # The mineral path: out of the factory, onto the belt, down the belt and up over the parked truck.
    mp = [out_world, (FARM_BELT_X, FARM_BELT_TOP + 0.4, sz + fz), (FARM_BELT_X, FARM_BELT_TOP + 0.4, FARM_BELT_START_Z + 2),
          (FARM_BELT_X - 1, -1.0, FARM_BELT_START_Z - 1.5), TRUCK_DROP_AT]
    mine_path = [list(clean(vsub(p, pos))) for p in mp]
    if out_world[0] > FARM_BELT_X:                        # a site right of the belt sends its minerals the other way
        mp[0] = (sx - fx - 3.0, sy + fy + 1.0, sz + fz)
    # A fenced, bare plot with a sign until the site is unlocked.
    lock = group("Lock", [box("Plot", (-9, -4, -9), (14, -3.95, 9), "#B58A55"),
                          box("Fence", (-9, -4, -9), (14, -3.2, -8.6), FARM_WOOD),
                          box("FenceBack", (-9, -4, 8.6), (14, -3.2, 9), FARM_WOOD),
                          box("Post", (-0.2, -4, -9.1), (0.2, -1.0, -8.7), FARM_WOOD),
                          box("Sign", (-1.6, -2.2, -9.3), (1.6, -0.6, -9.0), "#F4EEDD"),
                          box("Mark", (-0.9, -1.6, -9.36), (0.9, -1.2, -9.3), FARM_ROOF)])
    return group(f"Mine{index}", [
        group("mound", [mesh("Heap", "cone", (0, 1.8, 0), (5.0, 3.6, 5.0), FARM_DIRT)], pos=(0, -7.6, 0)),
        group("Drill", [
            group("Model", [group("Level", farm_level_models("Drill", drill_level))]),
            node("Path", comps=[comp("PathCreator", points=[[0.5, 3.0, 0], [2.5, 4.0, -2.0], [5.0, 2.0, -4.0]])]),
            node("levelEffect", (0, 3, 0), comps=[particle(duration=0.6, startLifetime=0.6, burst=24, rate=0,
                                                           startSpeed=4.0, startSize=0.5, startColor="#FFE27A",
                                                           shapeRadius=1.0, playOnEnable=False)]),
        ], pos=(-5.0, -4.0, 4.0)),
        group("factory", [
            box("Root", (-2.5, 0, -2.5), (2.5, 4.0, 2.5), "#E8DCC4"),
            group("Level", farm_level_models("Factory", factory_level,
                                             comps=[comp("Animator", controller="Anim/FarmFactory")])),
            box("conveyor", (2.5, 0.6, -0.6), (3.6, 1.0, 0.6), "#3A3F4B"),
            node("Path", comps=[comp("PathCreator", points=[[-3.0, 0.5, 1.0], [0, 1.0, 0.5], [3.0, 1.0, 0]])]),
            farm_canvas("UI", (0, 8.0, 0), (220, 100), [
                cost_button("btnUpgrade", (0, 0), "btn_green", "icon_upgrade", txt="UP"),
                cost_button("btnUnlock", (0, 0), "btn_blue", "icon_diamond", txt="UNLOCK", active=False)]),
            node("levelEffect", (0, 5, 0), comps=[particle(duration=0.6, startLifetime=0.6, burst=24, rate=0,
                                                           startSpeed=4.0, startSize=0.5, startColor="#FFE27A",
                                                           shapeRadius=1.5, playOnEnable=False)]),
        ], pos=(fx, fy, fz)),
        group("Car", [
            group("Root", car_levels(f"FarmBuild/Mines/Mine{index}") + [
                node("levelEffect", (0, 2, 0), comps=[particle(duration=0.6, startLifetime=0.6, burst=16, rate=0,
                                                               startSpeed=3.0, startSize=0.4, startColor="#FFE27A",
                                                               playOnEnable=False)])], pos=(5, -4, -4)),
            node("PathEnter", comps=[comp("PathCreator", points=[[5, -4, -4], [4, -4, -2], [2, -4, 0]])]),
            node("PathBack", comps=[comp("PathCreator", points=[[2, -4, 0], [4, -4, -2], [5, -4, -4]])]),
        ]),
        node("MineRoot"),
        node("MinePath", comps=[comp("PathCreator", points=mine_path)]),
        lock,
    ], pos=pos)


def farm_mineral(i):
    tint = FARM_SITE_TINT[i]
    return group(f"Miner{i + 1}", [mesh("Body", "octahedron", (0, 0, 0), (0.8, 0.8, 0.8), tint,
                                        comps=[comp("SphereCollider", radius=0.5)])],
                 active=False, comps=[comp("MineProxy")])


def farm_building(i):
    x = 2 + i * 14
    col = ["#E8DCC4", "#F2C7A0", "#CFE3F2", "#E7D0F2"][i]
    return group(f"building{i + 1}", [
        box("Walls", (-3, 0, -3), (3, 4, 3), col),
        mesh("Roof", "cone", (0, 5.2, 0), (8.6, 2.4, 8.6), FARM_ROOF),
        box("Door", (-0.8, 0, -3.05), (0.8, 2.4, -2.95), FARM_WOOD),
    ], pos=(x, FARM_GROUND_Y, 40 - (i % 2) * 4))


def farm_building_ui(i):
    x = 2 + i * 14
    return farm_canvas(f"BuildUI{i + 1}", (x, 4.0, 40 - (i % 2) * 4), (220, 100), [
        node("Canvas", comps=[rect((0, 0), (220, 100))], children=[
            button("btnUpgrade", (0, 0), (200, 84), "btn_green", [
                label("Text", (24, 0), (110, 60), "Free", 40),
                ui("iconBg", (-58, 0), (56, 56), children=[
                    ui("iconBuild", (0, 0), (52, 52), [image("icon_hammer")]),
                    ui("iconUpgrade", (0, 0), (52, 52), [image("icon_upgrade")], active=False)])], kind="Sliced")])])


def farm_pile():
    money = [mesh(f"Gold{i}", "box", (-1.2 + (i % 4) * 0.8, 0.15 + (i // 8) * 0.3, -0.4 + ((i // 4) % 2) * 0.8),
                  (0.6, 0.3, 0.3), FARM_GOLD_COIN) for i in range(20)]
    dia = [mesh(f"Diamond{i}", "octahedron", (2.0 + (i % 3) * 0.7, 0.35 + (i // 3) * 0.5, -0.5 + (i % 2) * 0.6),
                (0.5, 0.7, 0.5), "#3DD6F5") for i in range(10)]
    return group("CollectRoot", [
        box("Pad", (-2.5, 0, -1.8), (4.5, 0.1, 1.8), "#8E7050"),
        group("Money", money), group("Diaomd", dia), node("SpawnPos", (0, 3, 0)),
        group("Collect", [farm_canvas("Canvas", (1, 4.5, 0), (260, 120), [
            button("btnUpgrade", (0, 0), (240, 110), "btn_green", [
                ui("coin", (-70, 22), (40, 40), [image("coin_02")]),
                label("txtGold", (26, 22), (140, 46), "0", 36),
                ui("dia", (-70, -24), (40, 40), [image("diamond_00")]),
                label("txtDiamond", (26, -24), (140, 46), "0", 36)], kind="Sliced")])]),
    ], pos=FARM_PILE)


# The workers' spots ("MovePoint", x and z on the ground): in the yard between the pond, the buildings, the fields
# and the pile, and in the gaps behind the buildings, so that most walks have something to go round.
FARM_MOVE_POINTS = [(-8, 40), (9, 36), (23, 36), (37, 36.5), (8, 50), (24, 54), (-5, 59.5), (48.5, 50)]
FARM_HUMAN_STARTS = [(8, 47), (22, 47), (-6, 45), (28, 58)]
FARM_HUMAN_SPEED = 3.0
FARM_HUMAN_RADIUS = 0.5                  # how far the workers keep from what stands on the ground
# The workers' ground, x and z: the yard south of the truck road, where no tree or bush grows.
FARM_NAV_BOUNDS = ((-12.0, 34.0), (50.0, 62.0))
FARM_SHIRT = "#5B7BB8"
FARM_TROUSERS = "#3A4A6B"
FARM_SKIN = "#F2C7A0"


def farm_human(i):
    """A capsule figure facing +z: legs and arms hang from hip and shoulder pivots, which its walk swings."""
    cap = ["#E05F5F", "#3FA2F2", "#F5C332", "#5ED918"][i]
    x, z = FARM_HUMAN_STARTS[i]

    def leg(name, side):
        return group(name, [mesh("Leg", "cylinder", (0, -0.45, 0), (0.3, 0.9, 0.3), FARM_TROUSERS),
                            mesh("Shoe", "box", (0, -0.88, 0.06), (0.32, 0.14, 0.44), "#3B2A1E")],
                     pos=(0.2 * side, 0.95, 0))

    def arm(name, side):
        return group(name, [mesh("Sleeve", "cylinder", (0, -0.33, 0), (0.22, 0.66, 0.22), FARM_SHIRT),
                            mesh("Hand", "sphere", (0, -0.72, 0), (0.22, 0.22, 0.22), FARM_SKIN)],
                     pos=(0.5 * side, 1.85, 0))
    return group(f"Human{i + 1}", [
        leg("LegL", -1), leg("LegR", 1),
        mesh("Body", "capsule", (0, 1.45, 0), (0.8, 0.5, 0.6), FARM_SHIRT),
        arm("ArmL", -1), arm("ArmR", 1),
        mesh("Head", "sphere", (0, 2.3, 0), (0.7, 0.7, 0.7), FARM_SKIN),
        mesh("Cap", "cylinder", (0, 2.62, 0), (0.75, 0.2, 0.75), cap),
        mesh("Visor", "box", (0, 2.56, 0.38), (0.6, 0.06, 0.36), cap)],
        pos=(x, FARM_GROUND_Y, z),
        comps=[comp("NavWalker", area="Nav/Farm", speed=FARM_HUMAN_SPEED, turnSpeed=540.0),
               comp("Animator", controller="Anim/FarmHuman")])


def farm_worker_controllers():
    """The workers stand until they are sent off, then walk: legs and arms swing in turn, the body bobs."""
    swing = lambda deg: [(0, (0, 0, 0)), (0.15, (deg, 0, 0)), (0.3, (0, 0, 0)), (0.45, (-deg, 0, 0)),
                         (0.6, (0, 0, 0))]
    walk = anim_state("Walk", 0.6, [("LegL", "euler", swing(32)), ("LegR", "euler", swing(-32)),
                                    ("ArmL", "euler", swing(-28)), ("ArmR", "euler", swing(28)),
                                    ("Body", "position", [(0, (0, 1.45, 0)), (0.15, (0, 1.5, 0)), (0.3, (0, 1.45, 0)),
                                                          (0.45, (0, 1.5, 0)), (0.6, (0, 1.45, 0))])], loop=True)
    idle = anim_state("Idle", 1.6, [(limb, "euler", [(0, (0, 0, 0))]) for limb in ("LegL", "LegR")] +
                      [("ArmL", "euler", [(0, (0, 0, -4)), (0.8, (0, 0, -8)), (1.6, (0, 0, -4))]),
                       ("ArmR", "euler", [(0, (0, 0, 4)), (0.8, (0, 0, 8)), (1.6, (0, 0, 4))])], loop=True)
    # From Idle only: a new spot while walking keeps the stride going.
    return {"FarmHuman": {"defaultState": "Idle", "states": [idle, walk],
                          "transitions": [{"from": "Idle", "to": "Walk", "trigger": "Walk"}]}}


def farm_nav_obstacles():
    """What the workers walk round, as x/z boxes widened by their radius: the pond, the buildings' walls, the
    fields and the pile. The buildings stand there even while hidden (they drop in when hired)."""
    r = FARM_HUMAN_RADIUS
    boxes = [((-10 - r, 48 - r), (2 + r, 56 + r))]                      # the pond, 12 x 8 about (-4, 52)
    for i in range(4):
        x, z = 2 + i * 14, 40 - (i % 2) * 4
        boxes.append(((x - 3 - r, z - 3 - r), (x + 3 + r, z + 3 + r)))   # the walls, 6 x 6
    boxes.append(((31.5 - r, 39.5 - r), (46.5 + r, 59.5 + r)))         # the two fields east of the yard
    px, _, pz = FARM_PILE
    boxes.append(((px - 2.5 - r, pz - 1.8 - r), (px + 4.5 + r, pz + 1.8 + r)))  # the pile's pad
    return boxes


def farm_nav_area():
    """The ground within FARM_NAV_BOUNDS less the obstacles, cut into rectangles: the region is sliced along every
    obstacle edge, free cells are joined along x into runs, and runs of the same span are stacked along z."""
    (x0, z0), (x1, z1) = FARM_NAV_BOUNDS
    obstacles = farm_nav_obstacles()
    clip = lambda v, lo, hi: min(max(v, lo), hi)
    xs = sorted({x0, x1} | {clip(v, x0, x1) for (a, b) in obstacles for v in (a[0], b[0])})
    zs = sorted({z0, z1} | {clip(v, z0, z1) for (a, b) in obstacles for v in (a[1], b[1])})

    def free(cx, cz):
        return not any(a[0] < cx < b[0] and a[1] < cz < b[1] for a, b in obstacles)
    rects, open_runs = [], {}
    for j in range(len(zs) - 1):
        runs, start = [], None
        for i in range(len(xs) - 1):
            ok = free((xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2)
            if ok and start is None:
                start = xs[i]
            if not ok and start is not None:
                runs.append((start, xs[i]))
                start = None
        if start is not None:
            runs.append((start, xs[-1]))
        still = {}
        for run in runs:
            still[run] = open_runs.pop(run, zs[j])
        for run, zlo in open_runs.items():
            rects.append((run, zlo, zs[j]))
        open_runs = still
    for run, zlo in open_runs.items():
        rects.append((run, zlo, zs[-1]))
    y = FARM_GROUND_Y
    polys = [[[a, y, lo], [b, y, lo], [b, y, hi], [a, y, hi]] for (a, b), lo, hi in sorted(rects, key=lambda r: (r[1], r[0]))]
    return {"polygons": [[[clean_num(v) for v in p] for p in poly] for poly in polys]}


def clean_num(v):
    return int(v) if float(v).is_integer() else round(v, 3)


def nav_inside(poly, x, z, eps=1e-6):
    xs = [p[0] for p in poly]
    zs = [p[2] for p in poly]
    return min(xs) - eps <= x <= max(xs) + eps and min(zs) - eps <= z <= max(zs) + eps


def nav_linked(a, b):
    """Two rectangles touch along a stretch of edge (not just at a corner)."""
    ax0, ax1 = min(p[0] for p in a), max(p[0] for p in a)
    az0, az1 = min(p[2] for p in a), max(p[2] for p in a)
    bx0, bx1 = min(p[0] for p in b), max(p[0] for p in b)
    bz0, bz1 = min(p[2] for p in b), max(p[2] for p in b)
    if ax1 == bx0 or bx1 == ax0:
        return min(az1, bz1) - max(az0, bz0) > 1e-3
    if az1 == bz0 or bz1 == az0:
        return min(ax1, bx1) - max(ax0, bx0) > 1e-3
    return False


def check_farm_nav(out):
    """The workers' area: every spot and every worker's start on it, all of it reachable from any part, and
    nothing of it under a building, the fields, the pond, the pile, a tree or a bush."""
    errs = []
    area = out.get("Nav/Farm.json", {}).get("polygons", [])
    if not area:
        return ["Nav/Farm: the farm's nav area is empty"]
    root = out["Prefab/Farm/Mine_1.json"]
    for p in find(root, "MovePoint").get("children", []):
        x, _, z = p["position"]
        if not any(nav_inside(poly, x, z) for poly in area):
            errs.append(f"Farm/Mine_1: the spot {p['name']} at ({x}, {z}) is off the workers' nav area")
    for h in find(root, "Humans").get("children", []):
        x, _, z = h["position"]
        if not any(nav_inside(poly, x, z) for poly in area):
            errs.append(f"Farm/Mine_1: the worker {h['name']} starts off the nav area")
        f = fields_of(h, "NavWalker")
        if f is None or f.get("area") != "Nav/Farm" or not comps_of(h, "Animator"):
            errs.append(f"Farm/Mine_1: the worker {h['name']} needs a NavWalker on Nav/Farm and an Animator")
    seen, todo = {0}, [0]
    while todo:
        a = todo.pop()
        for b in range(len(area)):
            if b not in seen and nav_linked(area[a], area[b]):
                seen.add(b)
                todo.append(b)
    if len(seen) != len(area):
        errs.append(f"Nav/Farm: {len(area) - len(seen)} of its {len(area)} polygons cannot be reached from the first")
    r = FARM_HUMAN_RADIUS
    blocks = [(f"obstacle {k}", a, b) for k, (a, b) in enumerate(farm_nav_obstacles())]
    for b in find(root, "FarmBuild/building").get("children", []):
        bx, _, bz = b["position"]
        walls = child(b, "Walls")
        wx, _, wz = walls["position"]
        sx, _, sz = walls["scale"]
        blocks.append((f"building {b['name']}", (bx + wx - sx / 2 - r + 1e-6, bz + wz - sz / 2 - r + 1e-6),
                       (bx + wx + sx / 2 + r - 1e-6, bz + wz + sz / 2 + r - 1e-6)))
    for n in find(root, "FarmBuild/Ground").get("children", []):
        if n["name"].startswith(("Tree", "Bush")):
            cx, _, cz = n["position"]
            rad = max([n.get("scale", (1, 1, 1))[0]] + [c.get("scale", (0, 0, 0))[0] for c in n.get("children", [])]) / 2
            blocks.append((n["name"], (cx - rad - r, cz - rad - r), (cx + rad + r, cz + rad + r)))
    for k, poly in enumerate(area):
        px0, px1 = min(p[0] for p in poly), max(p[0] for p in poly)
        pz0, pz1 = min(p[2] for p in poly), max(p[2] for p in poly)
        for name, a, b in blocks:
            if px0 < b[0] - 1e-6 and a[0] + 1e-6 < px1 and pz0 < b[1] - 1e-6 and a[1] + 1e-6 < pz1:
                errs.append(f"Nav/Farm: polygon {k} runs under {name}")
    return errs


def farm_decoration(i):
    z = FARM_BELT_START_Z + 3 + i * FARM_BELT_LEN
    x = FARM_BELT_X + (4.5 if i % 2 == 0 else -4.5)
    kind = i % 3
    if kind == 0:
        parts = [mesh("Trunk", "cylinder", (0, 1.0, 0), (0.6, 2.0, 0.6), FARM_WOOD),
                 mesh("Crown", "cone", (0, 3.4, 0), (3.0, 3.6, 3.0), "#3E9A3A")]
    elif kind == 1:
        parts = [box(f"Post{k}", (-2 + k * 2, 0, -0.15), (-1.7 + k * 2, 1.6, 0.15), FARM_WOOD) for k in range(3)]
        parts.append(box("Rail", (-2, 0.9, -0.1), (2.3, 1.2, 0.1), FARM_WOOD))
    else:
        parts = [mesh("Rock", "bevelBox", (0, 0.6, 0), (2.0, 1.2, 1.6), "#9AA0A8", euler=(0, 30, 0)),
                 mesh("Flower", "sphere", (1.2, 0.3, 0.8), (0.5, 0.5, 0.5), "#FF6FA8")]
    return group(f"Deco{i + 1}", parts + [node("UIPos", (0, 4, 0))], pos=(x, FARM_GROUND_Y, z), active=False)


def farm_scene():
    segs = []
    h = FARM_BELT_LEN / 2
    for i in range(FARM_BELT_SEGMENTS):
        # Each segment's origin is the middle of its belt top: the purchase panel stands 2 above it.
        zc = FARM_BELT_START_Z + i * FARM_BELT_LEN + h
        segs.append(group(f"Conveyor{i + 1}", [
            box("Belt", (-1.5, -0.5, -h), (1.5, 0, h), "#3A3F4B"),
            box("RailL", (-1.7, -0.9, -h), (-1.5, 0.2, h), "#F5B326"),
            box("RailR", (1.5, -0.9, -h), (1.7, 0.2, h), "#F5B326"),
            group("Stripes", [box(f"S{k}", (-1.4, 0, -h + k * 1.75 + 0.2), (1.4, 0.05, -h + k * 1.75 + 0.6),
                                  "#5E6570") for k in range(4)])],
            pos=(FARM_BELT_X, FARM_BELT_TOP, zc), active=False))
    camera = node("Camera", FARM_CAMERA_POS, FARM_CAMERA_EULER, tag="MainCamera", comps=[comp(
        "Camera", orthographic=False, fieldOfView=FARM_CAMERA_FOV, nearClip=1.0, farClip=260.0, depth=0,
        clear="Color", backgroundColor="#9ED8F2", cullingLayers=[FARM_LAYER])])
    light = node("Light", (0, 60, 0), (55, -20, 0), comps=[comp(
        "Light", color="#FFF0D8", intensity=1.05, ambient="#8E93AA", fog=True, fogColor="#BFE3F2",
        fogStart=70.0, fogEnd=170.0)])
    build = group("FarmBuild", [
        camera, light, farm_ground(),
        group("Mines", [farm_site(i + 1, p) for i, p in enumerate(FARM_SITES)]),
        group("Engineering vehicle", [farm_truck()], pos=(0, TRUCK_PARENT_Y, 0)),
        group("building", [farm_building(i) for i in range(4)]),
        group("BuildUI", [farm_building_ui(i) for i in range(4)]),
    ])
    deco = group("Decoration", [
        group("Points", [farm_decoration(i) for i in range(FARM_BELT_SEGMENTS)]),
        farm_canvas("UIRoot", (0, 0, 0), (220, 100), [
            cost_button("btnCost", (0, 0), "btn_blue", "icon_diamond", txt="1")], active=False)])
    root = node("Mine_1", children=[
        build,
        group("MinerRoot", [farm_mineral(i) for i in range(len(FARM_SITES))]),
        farm_pile(),
        node("FX_getCoin2", (20, -2, 66), comps=[particle(duration=0.5, startLifetime=0.7, burst=12, rate=0,
                                                            startSpeed=5.0, startSize=0.5, startColor=FARM_GOLD_COIN,
                                                            gravity=6.0, playOnEnable=False)]),
        group("MovePoint", [node(f"P{i}", (x, FARM_GROUND_Y, z)) for i, (x, z) in enumerate(FARM_MOVE_POINTS)]),
        group("Conveyors", segs),
        farm_canvas("UI_Conveyor", (FARM_BELT_X, FARM_BELT_TOP + 2, FARM_BELT_START_Z + 3.5), (440, 100), [
            cost_button("btnCost", (-110, 0), "btn_green", "icon_diamond", txt="2"),
            cost_button("btnAdCost", (110, 0), "btn_blue", "ads06", ad=True)]),
        group("Humans", [farm_human(i) for i in range(4)]),
        deco,
    ])
    return with_layer(root, FARM_LAYER)


def farm_bubble_points():
    return with_layer(node("RandomRewardPoints", children=[node(f"Point{i}", p)
                                                           for i, p in enumerate(FARM_BUBBLE_SPOTS)]), FARM_LAYER)


def farm_bubble():
    return with_layer(node("Farm_Diamond", active=False, comps=[comp("SphereCollider", radius=0.5),
                                                                comp("TriggerClick")], scale=(3, 3, 3),
                           children=[
        mesh("Bubble", "sphere", (0, 0, 0), (1, 1, 1), "#B8F4FF"),
        mesh("Gem", "octahedron", (0, 0, 0), (0.45, 0.6, 0.45), "#3DD6F5", comps=[comp("RotateProxy", speed=[0, 90, 0])]),
        world_canvas("UI", (0, 0.9, 0), FARM_UI_SCALE / 3, (200, 84), [
            cost_button("btnCost", (0, 0), "btn_blue", "diamond_00", txt="5")], euler=FARM_CAMERA_EULER)]), FARM_LAYER)


def farm_pile_product():
    return with_layer(mesh("MinePile", "sphere", (0, 0, 0), (0.5, 0.5, 0.5), FARM_DIRT), FARM_LAYER)


FARM_PATHS = ["FarmBuild/Camera", "MinerRoot", "FarmBuild/Mines", "FarmBuild/Engineering vehicle/car",
              "FarmBuild/Engineering vehicle/car/Suck", "CollectRoot", "CollectRoot/Money", "CollectRoot/Diaomd",
              "CollectRoot/SpawnPos", "CollectRoot/Collect/Canvas/btnUpgrade/txtGold",
              "CollectRoot/Collect/Canvas/btnUpgrade/txtDiamond", "FX_getCoin2", "MovePoint", "Conveyors",
              "UI_Conveyor/btnCost/Text", "UI_Conveyor/btnAdCost", "FarmBuild/building", "FarmBuild/BuildUI",
              "Humans", "Decoration/Points", "Decoration/UIRoot/btnCost/Text"]
FARM_SITE_PATHS = ["mound", "Drill/Model/Level", "Drill/levelEffect", "factory/Root", "factory/Level",
                   "factory/conveyor", "factory/UI/btnUpgrade", "factory/UI/btnUnlock", "factory/levelEffect",
                   "Car/Root", "Car/Root/levelEffect", "MineRoot", "Lock"]
FARM_SITE_COMPONENTS = {"Drill/Path": ["PathCreator"], "factory/Path": ["PathCreator"],
                        "Car/PathEnter": ["PathCreator"], "Car/PathBack": ["PathCreator"],
                        "MinePath": ["PathCreator"]}


def check_farm(t, out):
    """The farm scene's views bind these children; the counts follow the farm tables."""
    errs = []
    root = out["Prefab/Farm/Mine_1.json"]
    errs += check_paths("Farm/Mine_1", root, FARM_PATHS, {"FarmBuild/Camera": ["Camera"]})
    errs += check_farm_motion(root)
    cam = find(root, "FarmBuild/Camera")
    if cam is not None and cam.get("tag") != "MainCamera":
        errs.append("Farm/Mine_1: the farm camera must be tagged MainCamera (it is the main camera while shown)")
    if tuple(cam.get("position", ())) != FARM_CAMERA_POS if cam else True:
        errs.append("Farm/Mine_1: the farm camera is not at its default pan position")
    sites = child(root, "FarmBuild") and find(root, "FarmBuild/Mines").get("children", [])
    rows = len(read_table(DEFAULT_ASSETS, "farmanimal"))
    if len(sites) > rows:
        errs.append(f"Farm/Mine_1: {len(sites)} sites for {rows} farm-animal rows")
    if len(find(root, "MinerRoot").get("children", [])) < len(sites):
        errs.append("Farm/Mine_1: fewer minerals under MinerRoot than sites")
    for s in sites:
        errs += check_paths(f"Farm/Mine_1 site {s['name']}", s, FARM_SITE_PATHS, FARM_SITE_COMPONENTS)
        for part in ("Drill/Model/Level", "factory/Level", "Car/Root"):
            levels = [c for c in find(s, part).get("children", []) if "levelEffect" not in c["name"]]
            if len(levels) < 5:
                errs.append(f"Farm/Mine_1 site {s['name']}: {part} has {len(levels)} level models, not 5")
        end = find(s, "MinePath")["components"][0]["fields"]["points"][-1]
        at = tuple(round(a + b, 3) for a, b in zip(end, s["position"]))
        if at != TRUCK_DROP_AT:
            errs.append(f"Farm/Mine_1 site {s['name']}: the mineral path ends at {at}, not over the truck")
    for m in find(root, "MinerRoot").get("children", []):
        if not comps_of(m, "MineProxy") or not comps_of(m["children"][0], "SphereCollider"):
            errs.append(f"Farm/Mine_1 mineral {m['name']}: needs a MineProxy and a first child with a collider")
    buildings = [c for c in find(root, "FarmBuild/building").get("children", []) if "building" in c["name"]]
    panels = find(root, "FarmBuild/BuildUI").get("children", [])
    if len(panels) < len(buildings):
        errs.append("Farm/Mine_1: a building has no panel under BuildUI")
    for p in panels:
        errs += check_paths(f"Farm/Mine_1 panel {p['name']}", p, [
            "Canvas/btnUpgrade/Text", "Canvas/btnUpgrade/iconBg/iconBuild", "Canvas/btnUpgrade/iconBg/iconUpgrade"],
            {})
    for d in find(root, "Decoration/Points").get("children", []):
        if child(d, "UIPos") is None:
            errs.append(f"Farm/Mine_1 decoration {d['name']}: no UIPos")
    for path, n in walk(root):
        if n.get("layer") != FARM_LAYER:
            errs.append(f"Farm/Mine_1: \"{path}\" is not on the {FARM_LAYER} layer (the mine's camera would see it)")
            break
        f = fields_of(n, "Canvas")
        if f is not None and (f.get("renderMode") != "WorldSpace" or tuple(n.get("euler", ())) != FARM_CAMERA_EULER):
            errs.append(f"Farm/Mine_1: panel \"{path}\" must be a world canvas facing the farm camera")
    if len(out["Prefab/Farm/RandomRewardPoints.json"].get("children", [])) < 2:
        errs.append("Farm/RandomRewardPoints: a bubble needs at least two spots (never the same one twice)")
    bubble = out["Prefab/Farm/Farm_Diamond.json"]
    if not comps_of(bubble, "SphereCollider") or not comps_of(bubble, "TriggerClick") or find(bubble, "UI/btnCost/txt") is None and \
            find(bubble, "UI/btnCost/Text") is None:
        errs.append("Farm/Farm_Diamond: needs a sphere collider and \"UI/btnCost\" with its text")
    return errs


OWNED_DIRS = ["Prefab/Factory", "Prefab/Floor", "Prefab/Product", "Prefab/Num", "Prefab/Farm", "Prefab/Fight",
              "Prefab/Bullet", "Nav"]


def build(t):
    """Returns {path under assets/: (template or asset dict)}."""
    out = {}
    out["Prefab/Env/MainRoot.json"] = main_root()
    keys = reachable_keys(t)
    out["Prefab/Env/ProductPos.json"] = product_pos(keys)
    out["Prefab/Env/TxtProxy.json"] = txt_proxy(t)
    for m in t.maps:
        out[f"Prefab/Factory/{m['MapName']}.json"] = factory_template(t, m)
    out["Prefab/Factory/Transitions.json"] = transitions()
    for name in t.floor_names():
        first = next(m for m in t.maps if m["FloorName"] == name)
        out[f"Prefab/Floor/{name}.json"] = floor_template(name, theme_for_world(t.world_rank(int(first["Index"]))))
    looks = product_looks(t)
    for k in keys:
        out[f"Prefab/Product/{k}.json"] = product_template(k, looks)
    out["Prefab/Antique/Antique.json"] = antique_marker()
    for r in t.antiques:
        i = int(r["AntiqueIndex"])
        out[f"Prefab/Antique/antique_{i}.json"] = antique_dig(i)
    for name, tpl in particles().items():
        out[f"Prefab/Particles/{name}.json"] = tpl
    for g in glyph_names(t):
        out[f"Prefab/Num/{g}.json"] = glyph(g)
    out["Prefab/Farm/Mine_1.json"] = farm_scene()
    out["Prefab/Farm/RandomRewardPoints.json"] = farm_bubble_points()
    out["Prefab/Farm/Farm_Diamond.json"] = farm_bubble()
    out["Prefab/Farm/MinePile.json"] = farm_pile_product()
    out["Nav/Farm.json"] = farm_nav_area()
    for name, c in farm_worker_controllers().items():
        out[f"Anim/{name}.json"] = c
    for name, m in materials().items():
        out[f"Materials/{name}.json"] = m
    for name, c in controllers().items():
        out[f"Anim/{name}.json"] = c
    out.update(raid_prefabs(t))
    for name, m in raid_materials().items():
        out[f"Materials/{name}.json"] = m
    for name, c in raid_controllers().items():
        out[f"Anim/{name}.json"] = c
    return out


def check_digs(t, out):
    """The antique window binds "Root/clodbroken" (clods with colliders on "Stone") and "Root/stains" (the dust
    cover with its collider on "Dust"); the factory camera must see none of it."""
    errs = []
    window_layers = {"Stone", "StoneHide", "Dust"}

    def walk(n):
        yield n
        for c in n.get("children", []):
            yield from walk(c)

    for r in t.antiques:
        i = int(r["AntiqueIndex"])
        tpl = out.get(f"Prefab/Antique/antique_{i}.json")
        if not tpl:
            errs.append(f"antique {i}: no dig template Prefab/Antique/antique_{i}.json")
            continue
        root = child(tpl, "Root")
        clods = child(root, "clodbroken") if root else None
        stains = child(root, "stains") if root else None
        if not clods or len(clods.get("children", [])) < 4:
            errs.append(f"antique {i}: Root/clodbroken needs its clods")
        elif any(c.get("layer") != "Stone" or not comps_of(c, "BoxCollider") for c in clods["children"]):
            errs.append(f"antique {i}: every clod needs a collider on the layer Stone")
        if not stains or not comps_of(stains, "PaintSurface") or stains.get("layer") != "Dust" or not (
                comps_of(stains, "SphereCollider") or comps_of(stains, "BoxCollider")):
            errs.append(f"antique {i}: Root/stains needs a PaintSurface and a collider on the layer Dust")
        if any(n.get("layer") not in window_layers for n in walk(tpl)):
            errs.append(f"antique {i}: a part lies on a layer the factory camera draws")
    return errs


def run_rules(t, out, assets):
    errs = []
    keys = reachable_keys(t)
    pos = fields_of(out["Prefab/Env/ProductPos.json"], "ShowProductProxy")
    lists = [pos[k] for k in ("productKeyList", "productPosList", "productRotateList", "productScaleList")]
    if len({len(x) for x in lists}) != 1:
        errs.append("ProductPos: the four placement lists differ in length")
    entries = set(pos["productKeyList"])
    for k in keys:
        if f"Prefab/Product/{k}.json" not in out:
            errs.append(f"product {k}: no template Prefab/Product/{k}.json")
        if placement_key(k) not in entries:
            errs.append(f"product {k}: no ProductPos entry \"{placement_key(k)}\"")
    for k in keys:
        tpl = out[f"Prefab/Product/{k}.json"]
        first = tpl.get("children", [None])[0]
        if not comps_of(tpl, "MineProxy"):
            errs.append(f"product {k}: no MineProxy on the root")
        if not first or not comps_of(first, "MeshRenderer") or not (
                comps_of(first, "SphereCollider") or comps_of(first, "BoxCollider")):
            errs.append(f"product {k}: the first child must be the visible model with its collider")
        else:
            size = max(first.get("scale", (1, 1, 1)))
            if not 0.7 * PRODUCT_SIZE <= size <= 1.25 * PRODUCT_SIZE:
                errs.append(f"product {k}: the model is {size:.3f} across, not about {PRODUCT_SIZE}")
    errs += check_digs(t, out)
    errs += check_farm(t, out)
    errs += check_farm_nav(out)
    for m in t.maps:
        p = f"Prefab/Factory/{m['MapName']}.json"
        if p not in out:
            errs.append(f"map {m['Index']}: no factory template {p}")
            continue
        errs += check_factory(t, m, out[p])
        if f"Prefab/Floor/{m['FloorName']}.json" not in out:
            errs.append(f"map {m['Index']}: no floor template {m['FloorName']}")
    if "Prefab/Factory/Factory_1_1.json" not in out:
        errs.append("the fallback factory template Factory_1_1 is missing")
    tr = out["Prefab/Factory/Transitions.json"]
    cams = [n for _, n in walk(tr) if comps_of(n, "Camera")]
    if not cams or any(c.get("tag") == "MainCamera" for c in cams):
        errs.append("Transitions needs its own camera, not tagged MainCamera")
    for name in t.floor_names():
        errs += check_floor(name, out[f"Prefab/Floor/{name}.json"])
    errs += check_spacing(t, out["Prefab/Env/TxtProxy.json"])
    for name in POOLED_TIMINGS:
        errs += check_pooled_effect(name, out[f"Prefab/Particles/{name}.json"])
    coin = out["Prefab/Particles/coinCount.json"]
    if not comps_of(coin, "Animator") or not (child(coin, "Text (M3D)") and comps_of(child(coin, "Text (M3D)"), "Txt3DModule")):
        errs.append("coinCount needs an animator and a child \"Text (M3D)\" with a Txt3DModule")
    for g in glyph_names(t):
        if f"Prefab/Num/{g}.json" not in out:
            errs.append(f"glyph {g}: no template")
    cam = find(out["Prefab/Env/MainRoot.json"], "Main Camera")
    if cam is None or cam.get("tag") != "MainCamera" or find(out["Prefab/Env/MainRoot.json"], "Directional Light") is None:
        errs.append("MainRoot needs \"Main Camera\" (tagged MainCamera) and \"Directional Light\"")
    errs += check_raid(t, out)
    mats = {**materials(), **raid_materials()}
    ctrls = {**controllers(), **raid_controllers(), **farm_worker_controllers()}
    sprites = {s["name"] for s in json.loads((assets / "Atlas/UI/sprites.json").read_text())["sprites"]}
    for path, tpl in out.items():
        if path.startswith("Prefab/"):
            errs += check_refs(path, tpl, assets, mats, ctrls, sprites)
    return errs


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files and check the rules")
    ap.add_argument("--out", type=Path, default=DEFAULT_ASSETS, help="assets folder (default: assets/)")
    args = ap.parse_args()
    assets = args.out
    t = Tables(DEFAULT_ASSETS if not (assets / "refdata").exists() else assets)
    out = build(t)
    texts = {p: dump(v) for p, v in out.items()}
    errs = run_rules(t, out, DEFAULT_ASSETS if not (assets / "Atlas").exists() else assets)
    if args.check:
        for p, s in sorted(texts.items()):
            f = assets / p
            if not f.exists():
                errs.append(f"{p}: missing (run tools/gen_prefabs.py)")
            elif f.read_text(encoding="utf-8") != s:
                errs.append(f"{p}: differs from what the generator makes (run tools/gen_prefabs.py)")
        for d in OWNED_DIRS:
            for f in sorted((assets / d).glob("*.json")) if (assets / d).exists() else []:
                rel = f"{d}/{f.name}"
                if rel not in texts:
                    errs.append(f"{rel}: not made by the generator (stale?)")
        if errs:
            print("gen_prefabs --check failed:", file=sys.stderr)
            for e in errs:
                print("  " + e, file=sys.stderr)
            return 1
        print(f"gen_prefabs: {len(texts)} files up to date, scene rules hold")
        return 0
    if errs:
        print("gen_prefabs: not writing, the scene rules fail:", file=sys.stderr)
        for e in errs:
            print("  " + e, file=sys.stderr)
        return 1
    written = 0
    for p, s in sorted(texts.items()):
        f = assets / p
        f.parent.mkdir(parents=True, exist_ok=True)
        if not f.exists() or f.read_text(encoding="utf-8") != s:
            f.write_text(s, encoding="utf-8")
            written += 1
    print(f"gen_prefabs: {len(texts)} files, {written} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
