#!/usr/bin/env python3
"""Writes the window templates of the raid and the guardians (assets/ui/Win_*.json).

The raid panel, the victory chest, the defeat window, the guardian list and choice windows, the guardian details,
the guardian-card draw and the chest-and-key game. The code binds the child paths written here; the texts marked
for translation need rows in tools/data/texts.py. Run it and commit its output:

    python3 tools/gen_raid_ui.py          # write the templates
    python3 tools/gen_raid_ui.py --check  # fail when a committed template differs from what it would write
"""

import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "ui"

WHITE = "#FFFFFFFF"
PANEL_BORDER = [34, 38, 34, 34]
BUTTON_BORDER = [38, 40, 38, 32]
CELL_BORDER = [30, 34, 30, 30]
BAR_BORDER = [20, 22, 20, 20]


# --- building blocks -------------------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax if amax is not None else amin), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=(0, 0), pos=(0, 0)):
    return rect(pos, (-inset[0], -inset[1]), (0, 0), (1, 1))


def node(name, comps, children=(), active=True):
    n = {"name": name, "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(sprite, color=WHITE, kind="Simple", border=None, ray=False, **extra):
    f = {"color": color, "raycastTarget": ray, "sprite": "Atlas/UI/" + sprite, "type": kind}
    if border is not None:
        f["border"] = border
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align="MiddleCenter", wrap=False, outline=True, lang=False, best=True,
         outline_color=None):
    f = {"text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False, "wrap": wrap,
         "outline": outline}
    if outline_color:
        f["outlineColor"] = outline_color
    if best:
        f["bestFit"] = True
        f["minFontSize"] = max(12, size // 2)
    comps = [{"type": "Text", "fields": f}]
    if lang:
        comps.append({"type": "LangProxy"})
    return comps


def label(name, value, size, pos=(0, 0), box=(300, 60), amin=(0.5, 0.5), lang=False, **kw):
    return node(name, [rect(pos, box, amin)] + text(value, size, lang=lang, **kw))


def panel(name="BG", pos=(0, 0), size=(0, 0), full=True, children=()):
    r = stretch() if full else rect(pos, size)
    return node(name, [r, image("panel_navy", "#FFFFFFFF", "Sliced", PANEL_BORDER, True)], children)


def button(name, sprite, pos, size, caption=None, caption_name="Text", lang=True, font=34, amin=(0.5, 0.5),
           children=(), active=True):
    kids = list(children)
    if caption is not None:
        kids.append(node(caption_name, [rect((0, 3), (-28, -8), (0, 0), (1, 1))] + text(caption, font, lang=lang)))
    return node(name, [rect(pos, size, amin), image(sprite, kind="Sliced", border=BUTTON_BORDER, ray=True),
                       {"type": "Button"}], kids, active)


def close_icon(name, pos, amin=(0.5, 0.5)):
    return node(name, [rect(pos, (76, 76), amin), image("icon_close", ray=True), {"type": "Button"}])


def window(cls, root_children, root_size=(640, 900), root_pos=(0, 0), close_on_empty=False, root_name="Root",
           window_type="Modal"):
    info = {"type": "WindowInfo", "fields": {
        "windowType": window_type, "openAnimType": "Scale", "closeAnimType": "Scale", "animTime": 0.3,
        "closeOnEmpty": close_on_empty, "mask": True, "defaultPos": [0, 0, 0], "openPos": [0, 0, 0], "group": 0}}
    root_comps = [rect(root_pos, root_size)]
    # A panel taller than a wide screen's canvas is drawn at three-quarter size there, as the other tall windows.
    if root_size[1] > 1000:
        root_comps.append({"type": "SafeAdapt", "fields": {"scale": 0.75, "isOnlyScale": True, "AdaptDevice": "Ipad"}})
    root = node(root_name, root_comps, root_children)
    return node("Win_" + cls, [stretch(), {"type": cls}, info], [root])


def scroll(name, pos, size, content_path, cell, spacing, columns, template, padding=(0, 0, 0, 0),
           content_width=0):
    """A masked vertical list whose content lays its cells out in a grid."""
    content = node("content" if content_path.endswith("content") else content_path.rsplit("/", 1)[1],
                   [rect((0, 0), (content_width, size[1]), (0, 1), (1, 1), (0.5, 1)),
                    {"type": "GridLayoutGroup", "fields": {
                        "cellSize": list(cell), "spacing": list(spacing), "constraint": "FixedColumnCount",
                        "constraintCount": columns, "padding": list(padding)}}], [template])
    return node(name, [rect(pos, size), image("panel_cell", "#0E1628A0", "Sliced", CELL_BORDER, True),
                       {"type": "RectMask"},
                       {"type": "ScrollRect", "fields": {"content": content_path, "vertical": True,
                                                         "horizontal": False}}], [content])


def reward_cell(cell=(120, 120)):
    """A reward row: an icon with its amount under it and the new-guardian mark at its corner."""
    return node("imgIcon", [rect((0, 0), cell, (0, 1), pivot=(0, 1)), image("coin_34")], [
        node("txtDes", [rect((0, 6), (30, 40), (0, 0), (1, 0), (0.5, 1))] + text("+1", 28, "#FFE07AFF")),
        node("imgNew", [rect((-8, -8), (70, 34), (1, 1))] + [image("btn_red", kind="Sliced", border=BUTTON_BORDER)],
             [node("Text", [rect((0, 1), (-6, -4), (0, 0), (1, 1))] + text("NEW", 20, lang=True))]),
    ], active=False)


def stars(name, pos, count=5, size=28, gap=4, amin=(0.5, 0.5)):
    """A row of star slots; the code shows the first child of each slot."""
    width = count * size + (count - 1) * gap
    slots = []
    for i in range(count):
        x = -width / 2 + size / 2 + i * (size + gap)
        slots.append(node("star%d" % i, [rect((x, 0), (size, size))],
                          [node("on", [rect((0, 0), (size, size)), image("icon_star")])]))
    return node(name, [rect(pos, (width, size), amin)], slots)


# --- the raid windows ------------------------------------------------------------------------------------------

def fight_start():
    btn_root = node("BtnRoot", [stretch()], [
        # A light face: the panel tints it blue while a wave waits and grey otherwise.
        button("btnFight", "btn_grey", (0, -250), (320, 104), "FIGHT", "txt", font=44),
        node("AirSupport", [rect((0, -372), (560, 90))], [
            button("btnAd", "btn_orange", (0, 0), (460, 88), children=[
                node("icon", [rect((-180, 3), (64, 64)), image("icon_ad")]),
                node("Text", [rect((36, 3), (360, 70))] + text("AIR SUPPORT", 34, lang=True)),
            ]),
            node("txtReady", [rect((0, 0), (540, 80))] + text("AIR SUPPORT READY!", 36, "#8CF04AFF", lang=True)),
        ], active=False),
    ])
    return window("FightStartWindow", [
        node("BG", [rect((0, 48.63), (627.6, 767.03)), image("panel_navy", kind="Sliced", border=PANEL_BORDER,
                                                               ray=True)]),
        label("title", "Level1", 48, (0, 380), (440, 70)),
        close_icon("btnClose", (262, 384)),
        node("icon", [rect((0, 322), (60, 60)), image("icon_guardian")]),
        label("txtTime", "02:00", 40, (0, 262), (420, 56), color="#FFE07AFF"),
        label("txtRewards", "REWARDS", 30, (0, 206), (420, 44), lang=True, color="#DCE6FAFF"),
        scroll("SR", (0, 12), (560, 320), "Root/SR/content", (120, 120), (14, 14), 4, reward_cell(),
               padding=(12, 12, 12, 0)),
        btn_root,
    ], root_size=(640, 880))


def reward_treasure():
    # The lid's show step lights the glow behind the chest.
    chest = node("treasure chest", [rect((0, 150), (260, 260))], [
        node("gai", [rect((0, 0), (400, 400)), image("light_glow", "#FFFFFF00")]),
        node("body", [rect((0, 0), (240, 240)), image("chest_16")]),
    ])
    return window("RewardTreasureWindow", [
        panel(children=[]),
        label("title", "VICTORY!", 52, (0, 380), (520, 74), lang=True, color="#FFE07AFF"),
        label("txtDes", "Your guardians drove the robbers off!", 28, (0, 316), (540, 44), lang=True,
              color="#DCE6FAFF"),
        chest,
        scroll("SR", (0, -130), (560, 280), "Root/SR/content", (120, 120), (14, 14), 4, reward_cell(),
               padding=(12, 12, 12, 0)),
        button("btnSure", "btn_green", (0, -358), (320, 100), "OPEN", "txtNext", lang=False, font=42),
    ], root_size=(640, 880))


def enemy_victory():
    bg = node("BG", [rect((0, 0), (497.6, 649)), image("panel_navy", kind="Sliced", border=PANEL_BORDER, ray=True)], [
        label("title", "DEFEAT", 48, (0, -52), (440, 64), (0.5, 1), lang=True, color="#FF8F80FF"),
        label("txtLost", "The robbers stole", 28, (0, -108), (440, 40), (0.5, 1), lang=True, color="#DCE6FAFF"),
        node("missionsBg", [rect((0, -172), (400, 84), (0.5, 1)),
                            image("bar_bg", "#0E1628FF", "Sliced", BAR_BORDER)], [
            node("icon", [rect((-150, 0), (70, 70)), image("coin_34")]),
            node("txtCount", [rect((34, 0), (290, 70))] + text("-0", 44, "#F7C531FF")),
        ]),
        node("img", [rect((0, -232), (440, 276), (0.5, 1), pivot=(0.5, 1))], [
            label("txtExp", "GUARDIAN EXP", 26, (0, -18), (420, 36), (0.5, 1), lang=True, color="#DCE6FAFF"),
            scroll("SR", (0, -22), (420, 228), "Root/BG/img/SR/content", (120, 120), (12, 12), 3,
                   reward_cell(), padding=(18, 18, 12, 0)),
        ]),
        button("btnClose", "btn_green", (0, 62), (280, 90), "OK", amin=(0.5, 0), font=38),
    ])
    # The list sits under its caption.
    bg["children"][3]["children"][1]["components"][0]["fields"].update(
        {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 0]})
    return window("EnemyVictoryWindow", [bg], root_size=(520, 680))


# --- the guardian windows --------------------------------------------------------------------------------------

def guardian_cell():
    return node("item", [rect((0, 0), (200, 250), (0, 1), pivot=(0, 1))], [
        node("Root", [stretch(), image("panel_cell", "#00000000", ray=True), {"type": "Button"}], [
            node("BG", [stretch(), image("panel_cell", kind="Sliced", border=CELL_BORDER)]),
            node("imgIcon", [rect((0, 34), (120, 120)), image("Police101")]),
            node("stars", [rect((0, -40), (164, 26))], [
                node("star%d" % i, [rect((-68 + i * 34, 0), (26, 26))],
                     [node("on", [rect((0, 0), (26, 26)), image("icon_star")])]) for i in range(5)]),
            node("txtLevel", [rect((0, -74), (180, 34))] + text("Lv.1", 26)),
            node("fillBg", [rect((0, -106), (176, 30)), image("bar_bg", kind="Sliced", border=BAR_BORDER)], [
                node("fill", [stretch((6, 6)), image("bar_fill_blue", kind="Filled", fillMethod="Horizontal",
                                                     fillOrigin=0, fillAmount=0)]),
                node("txtExp", [stretch((8, 0))] + text("0/0", 20)),
            ]),
            node("working", [rect((0, 98), (188, 40)), image("btn_green_dark", kind="Sliced",
                                                             border=BUTTON_BORDER)],
                 [node("Text", [rect((0, 1), (-12, -4), (0, 0), (1, 1))] + text("Mine 1-1", 22))],
                 active=False),
            node("UpgradeTip", [rect((-16, -16), (44, 44), (1, 1)), image("icon_upgrade")], active=False),
        ]),
    ], active=False)


def guardian_list(cls, sort):
    data = [
        panel(),
        label("title", "GUARDIANS", 48, (0, -52), (440, 66), (0.5, 1), lang=True),
        close_icon("btnClose", (-52, -52), (1, 1)),
        scroll("SoldierRoot", (0, 22), (640, 800), "Root/SoldierData/SoldierRoot/Content", (200, 250), (16, 16), 3,
               guardian_cell(), padding=(29, 29, 16, 0), content_width=50),
        button("btnAdd", "btn_orange", (0 if not sort else -160, 78), (300, 96), amin=(0.5, 0), children=[
            node("icon", [rect((-108, 3), (60, 60)), image("icon_ad")]),
            node("Text", [rect((30, 3), (200, 70))] + text("NEW GUARDIAN", 30, lang=True)),
        ]),
    ]
    if sort:
        data.append(button("btnSort", "btn_blue", (160, 78), (300, 96), "Sort By Rarity", "txtDes", lang=False,
                           font=28, amin=(0.5, 0)))
    children = [node("SoldierData", [stretch()], data)]
    if not sort:
        children.insert(0, node("FloorData", [rect((0, 340), (600, 100))]))
    return window(cls, children, root_size=(700, 1100), root_pos=(0, -40))


def stat_row(name, caption, value_name, pos, with_profit, caption_inside=False):
    cap = label("caption", caption, 28, (-170, 0), (220, 48), lang=True, color="#DCE6FAFF", align="MiddleLeft")
    value = [rect((70, 0), (220, 48))] + text("0", 30, align="MiddleLeft")
    if caption_inside:
        # The caption goes with the value: both hide while the guardian guards no floor.
        cap["components"][0]["fields"]["anchoredPosition"] = [-240, 0]
        kids = [node(value_name, value, [cap])]
    else:
        kids = [cap, node(value_name, value)]
    if with_profit:
        kids.append(node("txtProfit", [rect((220, 0), (120, 48))] + text("+0%", 28, "#8CF04AFF"),
                         active=False))
    return node(name, [rect(pos, (580, 52))], kids)


def ability(name, pos):
    return node(name, [rect(pos, (580, 84)), image("panel_cell", kind="Sliced", border=CELL_BORDER)], [
        node("imgIcon", [rect((-242, 0), (70, 70)), image("Ability_None")]),
        node("txtDes", [rect((44, 0), (480, 76))] + text("level {0} unlock", 24, align="MiddleLeft", wrap=True)),
    ])


def soldier_data():
    return window("SoldierDataWindow", [
        panel(),
        node("txtName", [rect((0, 490), (520, 64))] + text("Rookie Rick", 44)),
        node("txtQuality", [rect((0, 440), (460, 40))] + text("Common Guardian", 28, "#FFE07AFF"), [
            stars("stars", (0, -34)),
        ]),
        node("imgCtrl", [rect((0, 270), (420, 250)), image("panel_cell", "#00000000", ray=True),
                         {"type": "EventTrigger"}]),
        node("imgIcon", [rect((0, 270), (200, 200)), image("Police101")]),
        node("SoldierRoot", [rect((0, 170), (10, 10))], [node("Effect", [rect((0, 100), (10, 10))])]),
        node("txtLevel", [rect((0, 124), (300, 44))] + text("Lv.1", 34)),
        node("Fill", [rect((0, 78), (440, 42)), image("bar_bg", kind="Sliced", border=BAR_BORDER)], [
            node("imgFill", [stretch((8, 8)), image("bar_fill_blue", kind="Filled", fillMethod="Horizontal",
                                                    fillOrigin=0, fillAmount=0)]),
            node("txtExp", [stretch((10, 0))] + text("0/0", 26)),
        ]),
        stat_row("Position", "POSITION", "txtPos", (0, 16), False, caption_inside=True),
        stat_row("Hp", "HP", "txtHP", (0, -38), True),
        stat_row("Control", "DAMAGE", "txtControl", (0, -92), True),
        ability("Ability1", (0, -170)),
        ability("Ability2", (0, -262)),
        button("btnUpgrade", "btn_green", (0, -362), (320, 92), "UPGRADE", font=38),
        button("btnUpgradeAD", "btn_orange", (0, -362), (320, 92), children=[
            node("icon", [rect((-112, 3), (60, 60)), image("icon_ad")]),
            node("Text", [rect((34, 3), (220, 70))] + text("UPGRADE", 36, lang=True)),
        ]),
        node("btnRoot", [stretch()], [
            close_icon("btnClose", (-52, -52), (1, 1)),
            # A light face: the window tints it orange to assign and red to remove.
            button("btnSure", "btn_grey", (0, -458), (300, 84), "Assign", "txtSure", lang=False, font=34),
        ]),
    ], root_size=(660, 1080), root_pos=(0, -30))


def guard_card_cell():
    return node("GuardCard", [rect((0, 0), (200, 300), (0, 1), pivot=(0, 1))], [
        node("card", [stretch(), image("panel_cell", kind="Sliced", border=CELL_BORDER, ray=True),
                      {"type": "Button"}]),
        node("imgCard", [rect((0, 20), (170, 210))], [
            node("Card", [rect((0, 20), (140, 140)), image("Police101")]),
            node("Text", [rect((0, -74), (170, 44))] + text("+0", 32, "#FFE07AFF")),
        ], active=False),
        node("GuardModel", [rect((0, 20), (170, 210))], [
            node("imgPortrait", [rect((0, 10), (150, 150)), image("Police101")]),
            label("txtNew", "NEW", 26, (0, -80), (160, 40), lang=True, color="#8CF04AFF"),
        ], active=False),
        node("imgChoose", [rect((0, 0), (190, 290)), image("card_back")]),
        node("txtName", [rect((0, 60), (190, 44), (0.5, 0))] + text("Rookie Rick", 26), [
            stars("stars", (0, -38), size=24, gap=3),
        ], active=False),
    ], active=False)


def guard_card():
    return window("GuardCardWindow", [
        panel(),
        label("title", "PICK A CARD!", 50, (0, 300), (560, 70), lang=True, color="#FFE07AFF"),
        node("cards", [rect((0, 40), (640, 300)),
                       {"type": "GridLayoutGroup", "fields": {
                           "cellSize": [200, 300], "spacing": [16, 0], "constraint": "FixedColumnCount",
                           "constraintCount": 3, "padding": [4, 4, 0, 0]}}], [guard_card_cell()]),
        label("txtSelect", "Tap a card to reveal a guardian", 30, (0, -190), (580, 60), lang=True,
              color="#DCE6FAFF"),
        node("BtnLayout", [rect((0, -230), (600, 100))], [
            button("btnAds", "btn_orange", (-150, 0), (280, 92), active=False, children=[
                node("icon", [rect((-100, 3), (56, 56)), image("icon_ad")]),
                node("Text", [rect((30, 3), (190, 70))] + text("ONE MORE", 30, lang=True)),
            ]),
            button("btnClaim", "btn_green", (150, 0), (280, 92), "CLAIM", font=38, active=False),
        ]),
    ], root_size=(680, 720))


def reward_soldier():
    chest = node("Item", [rect((0, 0), (150, 150), (0, 1), pivot=(0, 1)), image("chest_16", ray=True),
                          {"type": "Button"}], [
        node("reward", [rect((0, 0), (150, 150))], [
            node("imgIcon", [rect((0, 12), (100, 100)), image("coin_34")]),
            node("txt", [rect((0, -56), (150, 36))] + text("+0", 26, "#FFE07AFF")),
        ], active=False),
    ], active=False)
    keys = [node("key%d" % i, [rect((-70 + i * 70, 0), (60, 60)), image("icon_key")]) for i in range(3)]
    return node("Win_RewardSoldierWindow", [stretch(), {"type": "RewardSoldierWindow"}, {
        "type": "WindowInfo", "fields": {
            "windowType": "Modal", "openAnimType": "Scale", "closeAnimType": "Scale", "animTime": 0.3,
            "closeOnEmpty": False, "mask": True, "defaultPos": [0, 0, 0], "openPos": [0, 0, 0], "group": 0}}], [
        node("BG", [rect((0, 0), (640, 1000)), image("panel_navy", kind="Sliced", border=PANEL_BORDER, ray=True)], [
            label("title", "TREASURE KEYS", 46, (0, -52), (480, 64), (0.5, 1), lang=True, color="#FFE07AFF"),
            node("imgBest", [rect((0, -170), (150, 150), (0.5, 1)), image("Police110")]),
            label("txtBest", "Open every chest to win a guardian!", 26, (0, -264), (560, 40), (0.5, 1), lang=True,
                  color="#DCE6FAFF"),
            node("chest", [rect((0, -40), (500, 500)),
                           {"type": "GridLayoutGroup", "fields": {
                               "cellSize": [150, 150], "spacing": [25, 25], "constraint": "FixedColumnCount",
                               "constraintCount": 3, "padding": [0, 0, 0, 0]}}], [chest]),
            node("last", [rect((0, 100), (240, 64), (0.5, 0))], keys),
            button("btnAD", "btn_orange", (-150, 70), (260, 88), amin=(0.5, 0), children=[
                node("icon", [rect((-94, 3), (56, 56)), image("icon_ad")]),
                node("Text", [rect((30, 3), (170, 70))] + text("+3 KEYS", 30, lang=True)),
            ], active=False),
            button("btnCollect", "btn_green", (150, 70), (260, 88), "COLLECT", font=34, amin=(0.5, 0),
                   active=False),
            close_icon("btnClose", (-52, -52), (1, 1)),
        ]),
    ])


WINDOWS = {
    "FightStartWindow": fight_start,
    "RewardTreasureWindow": reward_treasure,
    "EnemyVictoryWindow": enemy_victory,
    "SoldiersWindow": lambda: guardian_list("SoldiersWindow", True),
    "ChooseSoldierWindow": lambda: guardian_list("ChooseSoldierWindow", False),
    "SoldierDataWindow": soldier_data,
    "GuardCardWindow": guard_card,
    "RewardSoldierWindow": reward_soldier,
}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed templates")
    args = ap.parse_args(argv)
    stale = []
    for name, build in WINDOWS.items():
        path = OUT / ("Win_%s.json" % name)
        body = json.dumps(build(), indent=2, ensure_ascii=False) + "\n"
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != body:
                stale.append(path.name)
        else:
            path.write_text(body, encoding="utf-8")
    if stale:
        print("stale templates (run tools/gen_raid_ui.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    if not args.check:
        print("wrote %d window templates to %s" % (len(WINDOWS), OUT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
