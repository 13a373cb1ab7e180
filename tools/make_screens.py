#!/usr/bin/env python3
"""Writes the screen templates resources/GUI/<name>.json (all but GamePlayGUI).

One palette and one set of building blocks (panel, title bar, buttons, rows) keep the screens
consistent. Layouts are made for a 1280x720 reference that scales with the window height, so the
centre column (up to 900 units wide) fits 4:3 windows and wide windows only gain side space.
Run it again after changing a layout: python3 tools/make_screens.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GUI_DIR = os.path.join(ROOT, "resources", "GUI")
UI_TEXTURES = os.path.join(ROOT, "resources", "Textures", "UI")

# --- palette -------------------------------------------------------------------------------
DIM = "#070b16c0"
PANEL = "#1b2640"
PANEL_EDGE = "#3a5080"
HEADER = "#263659"
INSET = "#131b2e"
TITLE = "#ffd54a"
TEXT = "#eef2fa"
MUTED = "#9fb0cf"
GREEN = "#34b46a"
BLUE = "#3b7fe6"
RED = "#e5484d"
ORANGE = "#f0962a"
PURPLE = "#8b5cf6"
GOLD = "#ffc83d"
SLATE = "#4a5a7e"

REFERENCE = [1280, 720]


def sprite(name):
    """A UI sprite path when the picture exists, else None (plain rectangles)."""
    return f"Textures/UI/{name}" if os.path.exists(os.path.join(UI_TEXTURES, name + ".png")) else None


def darker(hex_colour, k=0.7):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


# --- building blocks -----------------------------------------------------------------------
def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, rt, components=(), children=(), active=True):
    n = {"name": name, "components": [rt] + list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


# Rounded sprites are nine-sliced: corners keep their shape whatever the size.
SLICES = {"Panel": (32, 1.0), "Button": (24, 0.75)}


def img(colour, pic=None, raycast=False, **extra):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    s = sprite(pic) if pic else None
    if s:
        c["sprite"] = s
        if pic in SLICES:
            border, scale = SLICES[pic]
            c.update({"imageType": "Sliced", "sliceBorder": [border] * 4, "pixelsPerUnitMultiplier": scale})
    c.update(extra)
    return c


def label(text, size=28, colour=TEXT, align="MiddleCenter", bold=False, best_fit=False):
    c = {"type": "Text", "text": text, "fontSize": size, "color": colour, "alignment": align,
         "fontStyle": 1 if bold else 0, "raycastTarget": False}
    if best_fit:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": 16, "resizeTextMaxSize": size})
    return c


def text_node(name, text, pos, size, font=28, colour=TEXT, align="MiddleCenter", bold=False,
              anchor=(0.5, 0.5), pivot=(0.5, 0.5), shadow=False):
    comps = [label(text, font, colour, align, bold)]
    if shadow:
        comps.append({"type": "Shadow", "effectColor": "#00000080", "effectDistance": [2, -2]})
    return node(name, rect(pos, size, anchor, pivot=pivot), comps)


def button(name, text, pos, size=(260, 84), colour=GREEN, font=32, anchor=(0.5, 0.5), active=True,
           pivot=(0.5, 0.5), text_colour="#ffffff"):
    face = img(colour, "Button", raycast=True)
    return node(name, rect(pos, size, anchor, pivot=pivot), [
        face,
        {"type": "Outline", "effectColor": darker(colour, 0.55), "effectDistance": [2, -2]},
        {"type": "Button"},
        {"type": "ButtonScale"},
    ], [text_node("Label", text, (0, 2), (size[0] - 16, size[1] - 8), font, text_colour, bold=True)], active)


def close_button(pos):
    return button("CloseButton", "X", pos, (64, 64), RED, 34, anchor=(1, 1))


def panel(name, size, children, colour=PANEL, pos=(0, 0), edge=PANEL_EDGE, anchor=(0.5, 0.5)):
    face = img(colour, "Panel", raycast=True)
    return node(name, rect(pos, size, anchor), [
        face,
        {"type": "Outline", "effectColor": edge, "effectDistance": [3, -3]},
    ], children)


def inset(name, pos, size, children=(), anchor=(0.5, 0.5), colour=INSET):
    return node(name, rect(pos, size, anchor), [img(colour, "Panel")], children)


def title_bar(text, width):
    return node("Header", rect((0, -6), (width - 12, 84), (0.5, 1), pivot=(0.5, 1)), [img(HEADER, "Panel")], [
        text_node("Title", text, (0, 0), (width - 160, 70), 44, TITLE, bold=True, shadow=True)])


def bar(name, pos, size, fill, colour=GREEN, anchor=(0.5, 0.5)):
    """A horizontal gauge: a dark track and a fill spanning `fill` of it."""
    return node(name, rect(pos, size, anchor), [img(INSET)], [
        node("Fill", rect((0, 0), (0, 0), (0, 0), (fill, 1)), [img(colour)])])


def icon(name, pos, size, colour, text="", font=40, anchor=(0.5, 0.5)):
    """A round badge with a glyph; coins use the coin picture when there is one."""
    if text == "$" and sprite("Coin"):
        return node(name, rect(pos, size, anchor), [img("#ffffff", "Coin")])
    children = [text_node("Glyph", text, (0, 0), size, font, "#1b2640", bold=True)] if text else []
    return node(name, rect(pos, size, anchor), [img(colour, "Circle")], children)


def popup(screen_type, title, size, body, extra_fields=None, sort=10, close=True, slide="Down",
          dim=True):
    """A centred panel over a dimmed screen, sliding in from an edge."""
    width = size[0]
    content_children = [title_bar(title, width)] + list(body)
    if close:
        content_children.append(close_button((-14, -14)))
    content = node("Content", rect((0, 0), size), [], [panel("Panel", size, content_children)])
    return screen(screen_type, [content], sort, extra_fields, slide, dim, close)


def screen(screen_type, children, sort, extra_fields=None, slide="Down", dim=True, close=True):
    gui = {"type": screen_type}
    if slide:
        gui["anim"] = {"ref": "."}
    if close:
        gui["closeButton"] = {"ref": "Content/Panel/CloseButton"}
    gui.update(extra_fields or {})
    components = [gui,
                  {"type": "Canvas", "sortOrder": sort},
                  {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE,
                   "matchWidthOrHeight": 1}]
    if slide:
        components.append({"type": "SlideAnim", "rootMotion": {"ref": "Content"}, "openDirection": DIRS[slide],
                           "closeDirection": DIRS[slide], "openEase": "OutBack", "closeEase": "InBack",
                           "timeMove": 0.35})
    kids = []
    if dim:
        kids.append(node("Dim", stretch(), [img(DIM, raycast=True)]))
    kids += children
    return {"components": components, "children": kids}


DIRS = {"Left": 0, "Right": 1, "Up": 2, "Down": 3}


def refs(*paths):
    return [{"ref": p} for p in paths]


# --- the screens ---------------------------------------------------------------------------
def home():
    """The hub: title, coins, the selected map with Play, and the buttons to the other screens."""
    side = [("Spin", "SPIN", PURPLE, "LuckySpinGUI"), ("DailyReward", "DAILY", ORANGE, "DailyRewardGUI"),
            ("DailyQuest", "QUESTS", BLUE, "DailyQuestGUI")]
    right = [("Shop", "SHOP", GREEN, "WeaponShopGUI"), ("Setting", "SETTINGS", SLATE, "SettingGUI"),
             ("Rate", "RATE", GOLD, "RateGUI")]
    left_col = [button(n + "Button", t, (28, 120 - 110 * i), (170, 90), c, 28, anchor=(0, 0.5), pivot=(0, 0.5))
                for i, (n, t, c, _) in enumerate(side)]
    right_col = [button(n + "Button", t, (-28, 120 - 110 * i), (170, 90), c, 28, anchor=(1, 0.5), pivot=(1, 0.5),
                        text_colour="#1b2640" if c == GOLD else "#ffffff")
                 for i, (n, t, c, _) in enumerate(right)]
    title = node("TitleBlock", rect((0, -18), (520, 130), (0.5, 1), pivot=(0.5, 1)), [], [
        node("Title", rect((0, 0), (520, 90), (0.5, 1), pivot=(0.5, 1)), [
            label("HIDEOUT", 76, TITLE, "MiddleCenter", True),
            {"type": "Outline", "effectColor": "#1b2640", "effectDistance": [3, -3]},
            {"type": "Shadow", "effectColor": "#00000066", "effectDistance": [4, -6]}]),
        node("Subtitle", rect((0, -90), (520, 36), (0.5, 1), pivot=(0.5, 1)), [
            label("hide, seek, survive", 28, "#ffffff", "MiddleCenter", True),
            {"type": "Outline", "effectColor": "#1b2640b0", "effectDistance": [2, -2]}]),
    ])
    coins = panel("CoinBar", (230, 68), [
        icon("CoinIcon", (34, 0), (46, 46), GOLD, "$", 28, anchor=(0, 0.5)),
        text_node("CoinText", "0", (-18, 0), (150, 56), 34, GOLD, "MiddleRight", True, (1, 0.5), (1, 0.5)),
    ], pos=(-28, -30), anchor=(1, 1))
    coins["components"][0]["pivot"] = [1, 1]
    mapcard = panel("MapCard", (500, 200), [
        text_node("MapLabel", "MAP", (0, -14), (300, 30), 24, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        text_node("MapName", "Loading maps...", (-36, 42), (340, 50), 38, TEXT, "MiddleCenter", True),
        button("NextMapButton", ">", (-20, 42), (72, 60), SLATE, 36, anchor=(1, 0.5), pivot=(1, 0.5)),
        button("PlayButton", "PLAY", (0, -44), (340, 92), GREEN, 44),
    ], pos=(0, 28), anchor=(0.5, 0))
    mapcard["components"][0].update({"pivot": [0.5, 0]})
    fields = {
        "mapNameText": {"ref": "MapCard/MapName"},
        "coinText": {"ref": "CoinBar/CoinText"},
        "playButton": {"ref": "MapCard/PlayButton"},
        "nextMapButton": {"ref": "MapCard/NextMapButton"},
        "linkButtons": refs(*[n + "Button" for n, _, _, _ in side + right]),
        "linkScreens": [s for _, _, _, s in side + right],
        "closeOnLink": False,
        "bgAudioClip": "Audio/Music/music_home.wav",
    }
    fields["blackBG"] = {"ref": "BlackBG"}
    black = node("BlackBG", stretch(), [img("#00000000")])
    return screen("PlaceholderHomeGUI", [black, title, coins, mapcard] + left_col + right_col, 0, fields, None,
                  False, False)


def setting():
    rows = []
    for i, name in enumerate(["Sound", "Music", "Vibrate"]):
        y = 118 - 78 * i
        rows.append(text_node(name + "Label", name + ":", (-90, y), (220, 56), 32, TEXT, "MiddleLeft", True))
        rows.append(button(name + "Button", "ON", (110, y), (150, 60), GREEN, 28))
    rows.append(text_node("SensitivityLabel", "Sensitivity", (0, -102), (360, 40), 28, MUTED))
    rows.append(node("SensitivitySlider", rect((0, -150), (380, 36)), [img(INSET, raycast=True), {"type": "Slider",
                "fillRect": {"ref": "Content/Panel/SensitivitySlider/Fill"},
                "handleRect": {"ref": "Content/Panel/SensitivitySlider/Handle"}, "value": 0.5}], [
        node("Fill", rect((0, 0), (0, 0), (0, 0), (0.5, 1)), [img(BLUE)]),
        node("Handle", rect((0, 0), (46, 46)), [img(TEXT, "Circle", raycast=True, preserveAspect=True)]),
    ]))
    pause = node("PauseGroup", rect((0, -212), (500, 60)), [], [
        button("HomeButton", "HOME", (-130, 0), (220, 70), BLUE, 30),
        button("ReturnButton", "RESUME", (130, 0), (220, 70), GREEN, 30),
    ], active=False)
    return popup("PlainGUI", "SETTING", (560, 500), rows + [pause], sort=30)


def rate():
    stars = [button(f"Star{i + 1}", "\u2605", (-200 + 100 * i, 10), (84, 84), SLATE, 48, text_colour=GOLD)
             for i in range(5)]
    body = [text_node("Message", "Enjoying Hideout? Give us five stars!", (0, 80), (560, 44), 28, TEXT)] + stars + [
        button("RefuseButton", "LATER", (0, -112), (220, 70), SLATE, 30)]
    s = popup("PlainGUI", "RATE US", (640, 380), body, sort=30, close=False)
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/RefuseButton"}
    return s


def shop(title, weapon=False):
    w, h = 900, 600
    preview = inset("Preview", (-290, 0), (280, 360), [
        text_node("PreviewLabel", "PREVIEW", (0, -16), (240, 32), 24, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        text_node("ItemName", "Default" if not weapon else "Pistol", (0, 40), (260, 40), 30, TEXT, bold=True),
    ])
    children = [preview]
    if weapon:
        for i, (n, fill) in enumerate([("Damage", 0.4), ("FireRate", 0.6), ("Magazine", 0.3)]):
            y = -40 - 46 * i
            children.append(text_node(n + "Text", n.replace("FireRate", "Fire rate"), (-345, y), (110, 32), 20,
                                      MUTED, "MiddleLeft"))
            children.append(bar(n + "Bar", (-228, y), (120, 16), fill, ORANGE))
    else:
        children.append(button("SkinsTab", "SKINS", (40, 178), (180, 56), BLUE, 26))
        children.append(button("HatsTab", "HATS", (240, 178), (180, 56), SLATE, 26))
    grid = inset("ItemGrid", (140, 20 if weapon else -20), (560, 300))
    cells = []
    for r in range(2):
        for c in range(4):
            cells.append(node(f"Cell{r * 4 + c}", rect((-204 + 136 * c, 66 - 136 * r), (120, 120)),
                              [img(PANEL_EDGE, "Panel", raycast=True)]))
    grid["children"] = cells
    children.append(grid)
    children += [
        button("BuyButton", "BUY  500", (40, -240), (200, 74), ORANGE, 28),
        button("WatchButton", "FREE (VIDEO)", (270, -240), (220, 74), PURPLE, 24),
        button("MainButton" if not weapon else "EquipButton", "EQUIP", (40, -240), (200, 74), GREEN, 28,
               active=False),
        button("SpinShortcutButton", "SPIN", (-360 if not weapon else -290, -240), (130, 54), PURPLE, 22),
    ]
    if not weapon:
        children.append(button("DailyShortcutButton", "DAILY", (-220, -240), (130, 54), ORANGE, 22))
    children.append(node("CoinBar", rect((80, -50), (170, 48), (0, 1), pivot=(0, 0.5)), [img(INSET)], [
        text_node("CoinText", "0", (0, 0), (150, 44), 28, GOLD, "MiddleCenter", True)]))
    fields = {"linkButtons": refs("Content/Panel/SpinShortcutButton"), "linkScreens": ["LuckySpinGUI"]}
    if not weapon:
        fields = {"linkButtons": refs("Content/Panel/SpinShortcutButton", "Content/Panel/DailyShortcutButton"),
                  "linkScreens": ["LuckySpinGUI", "DailyRewardGUI"]}
    return popup("PlainGUI", title, (w, h), children, fields, sort=20)


def lucky_spin():
    wheel = node("Wheel", rect((-200, -30), (420, 420)), [img(ORANGE, "Circle")], [
        node("Inner", rect((0, 0), (380, 380)), [img(PANEL, "Circle")], [
            text_node(f"Prize{i}", p, ((150 * [0, .71, 1, .71, 0, -.71, -1, -.71][i]),
                                        (150 * [1, .71, 0, -.71, -1, -.71, 0, .71][i])), (110, 40), 24,
                      [GOLD, TEXT][i % 2], bold=True)
            for i, p in enumerate(["100", "SKIN", "200", "HAT", "50", "KEY", "500", "GUN"])
        ] + [icon("Hub", (0, 0), (80, 80), GOLD, "GO", 26)]),
        node("Pointer", rect((0, 206), (36, 40)), [img(RED)]),
    ])
    right = [
        button("FreeSpinButton", "FREE SPIN", (230, 120), (300, 84), GREEN, 32),
        button("WatchToSpinButton", "SPIN (VIDEO)", (230, 20), (300, 84), PURPLE, 28),
        text_node("ProgressLabel", "Spins to the prize box", (230, -70), (320, 34), 22, MUTED),
        bar("ProgressSlider", (180, -110), (220, 24), 0.3, GOLD),
        text_node("ProgressText", "3/10", (340, -110), (90, 34), 24, TEXT, bold=True),
        button("RewardButton", "OPEN BOX", (230, -180), (240, 70), ORANGE, 26),
    ]
    return popup("PlainGUI", "LUCKY SPIN", (900, 620), [wheel] + right, sort=20)


def reward():
    body = [
        icon("RewardIcon", (0, 70), (150, 150), GOLD, "$", 64),
        text_node("RewardText", "+100", (0, -34), (400, 54), 44, GOLD, bold=True),
        button("GetItButton", "x2 REWARD", (-130, -120), (230, 78), PURPLE, 28),
        button("ClaimButton", "CLAIM", (130, -120), (230, 78), GREEN, 30),
        node("LoseItParent", rect((0, -196), (260, 44)), [], [
            button("LoseItButton", "No, thanks", (0, 0), (220, 44), SLATE, 22)]),
    ]
    return popup("PlainGUI", "REWARD", (600, 500), body, sort=40, close=False,
                 extra_fields={"closeButton": {"ref": "Content/Panel/ClaimButton"}})


def no_reward():
    body = [text_node("Message", "Better luck next time!", (0, 30), (440, 50), 32, TEXT),
            button("OkButton", "OK", (0, -80), (220, 76), BLUE, 32)]
    s = popup("PlainGUI", "NO PRIZE", (520, 340), body, sort=40, close=False)
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/OkButton"}
    return s


def win():
    segs = [("x2", BLUE), ("x3", PURPLE), ("x5", ORANGE), ("x3", PURPLE), ("x2", BLUE)]
    multiplier = node("Multiplier", rect((0, 30), (500, 64)), [], [
        node(f"Seg{i}", rect((-200 + 100 * i, 0), (96, 56)), [img(c, "Panel")], [
            text_node("Text", t, (0, 0), (90, 50), 28, "#ffffff", bold=True)]) for i, (t, c) in enumerate(segs)
    ] + [node("Arrow", rect((0, 44), (22, 26)), [img(TITLE)])])
    body = [
        icon("CoinIcon", (-110, 124), (72, 72), GOLD, "$", 38),
        text_node("CoinText", "+100", (40, 124), (200, 60), 48, GOLD, "MiddleLeft", True),
        multiplier,
        button("CollectMultipleCoinButton", "COLLECT  x2", (0, -72), (340, 90), GREEN, 34),
        text_node("MultipleCoinText", "200", (0, -130), (300, 34), 26, GOLD, bold=True),
        button("CollectCoinButton", "Collect 100", (0, -196), (240, 58), SLATE, 24),
    ]
    return popup("PlaceholderResultGUI", "VICTORY!", (640, 560), body, sort=40, close=False, slide="Up",
                 extra_fields={"homeButtons": refs("Content/Panel/CollectCoinButton",
                                                   "Content/Panel/CollectMultipleCoinButton")})


def lose():
    body = [
        node("ReviveButtonParent", rect((0, 100), (400, 240)), [], [
            node("ProgressRing", rect((0, 56), (130, 130)), [img(INSET, "Circle")], [
                node("Progress", stretch(), [img(GREEN, "Circle", imageType="Filled", fillMethod="Radial360",
                                                 fillOrigin=2, fillAmount=0.7)]),
                node("Hole", rect((0, 0), (100, 100)), [img(PANEL, "Circle")]),
                text_node("CountDownTime", "5", (0, 0), (90, 80), 52, TEXT, bold=True),
            ]),
            button("ReviveButton", "REVIVE (VIDEO)", (0, -62), (320, 84), GREEN, 30),
            button("NoThanksButton", "No, thanks", (0, -128), (200, 40), SLATE, 20),
        ]),
        text_node("MissionsLabel", "MISSIONS", (0, -70), (300, 32), 24, MUTED, bold=True),
    ]
    for i in range(3):
        body.append(text_node(f"Mission{i + 1}", "-", (0, -106 - 34 * i), (560, 32), 22, TEXT))
    body += [
        node("HomeButtonParent", rect((-130, -248), (240, 76)), [], [button("HomeButton", "HOME", (0, 0), (220, 72), BLUE, 30)]),
        button("RespawnButton", "RESPAWN", (130, -248), (220, 72), ORANGE, 30, active=False),
    ]
    return popup("PlaceholderResultGUI", "YOU LOST", (660, 600), body, sort=40, close=False, slide="Up",
                 extra_fields={"homeButtons": refs("Content/Panel/HomeButtonParent/HomeButton",
                                                   "Content/Panel/ReviveButtonParent/NoThanksButton")})


def show_role():
    card = node("Content", rect((0, 0), (760, 300)), [], [
        panel("Effect", (760, 220), []),
        text_node("RoleName", "YOU ARE A HIDER", (0, 40), (740, 90), 64, "#5bcdff", bold=True, shadow=True),
        text_node("Description", "Run, hide and fight back!", (0, -40), (740, 50), 32, TEXT),
    ])
    return screen("PlaceholderRoleGUI", [card], 35,
                  {"roleNameText": {"ref": "Content/RoleName"}, "descriptionText": {"ref": "Content/Description"}},
                  "Left", True, False)


def select_team():
    cells = []
    for i in range(8):
        r, c = divmod(i, 4)
        hider = i % 2 == 0
        cells.append(node(f"Card{i}", rect((-300 + 200 * c, 90 - 190 * r), (180, 170)),
                          [img(BLUE if hider else RED, "Panel", raycast=True)], [
            text_node("Team", "HIDER" if hider else "SEEKER", (0, -54), (170, 36), 22, "#ffffff", bold=True)]))
    body = cells + [node("RandomRoleParent", rect((0, -245), (320, 80)), [], [
        button("RandomRoleButton", "RANDOM ROLE", (0, 0), (320, 80), GREEN, 30)])]
    return popup("PlainGUI", "CHOOSE YOUR ROLE", (900, 620), body, sort=25)


def next_bot():
    body = [text_node("Message", "Play a bonus match with a random weapon!", (0, 60), (560, 90), 30, TEXT),
            button("PlayButton", "PLAY (VIDEO)", (0, -40), (320, 84), PURPLE, 32),
            node("NoThanksButtonParent", rect((0, -128), (220, 50)), [], [
                button("NoThanksButton", "No, thanks", (0, 0), (220, 48), SLATE, 22)])]
    s = popup("PlainGUI", "BONUS ROUND", (640, 420), body, sort=30, close=False)
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/NoThanksButtonParent/NoThanksButton"}
    return s


def daily_reward():
    cells = []
    for d in range(7):
        r, c = divmod(d, 4)
        x = -330 + 220 * c if r == 0 else -220 + 220 * c
        cells.append(node(f"Day{d + 1}", rect((x, 110 - 170 * r), (200, 150)), [img(INSET, "Panel")], [
            text_node("DayText", f"DAY {d + 1}", (0, 50), (180, 34), 24, MUTED, bold=True),
            icon("Icon", (0, 2), (56, 56), GOLD, "$", 28),
            text_node("ValueText", str(100 * (d + 1)), (0, -48), (180, 34), 26, GOLD, bold=True)]))
    body = cells + [button("ClaimButton", "CLAIM", (0, -230), (280, 80), GREEN, 34)]
    return popup("PlainGUI", "DAILY REWARDS", (900, 600), body, sort=25)


def daily_quest():
    rows = []
    for i in range(4):
        y = 130 - 96 * i
        rows.append(node(f"Quest{i + 1}", rect((0, y), (680, 86)), [img(INSET, "Panel")], [
            text_node("TitleText", f"Quest {i + 1}", (-110, 16), (420, 34), 26, TEXT, "MiddleLeft", True),
            bar("Progress", (-130, -18), (380, 16), 0.25 * i, GREEN),
            text_node("ValueText", f"{i}/4", (110, -18), (80, 30), 22, MUTED),
            button("GoButton", "GO", (260, 0), (130, 62), BLUE, 28)]))
    body = rows + [
        text_node("ProgressText", "Quests done: 0/4", (-150, -250), (340, 40), 26, MUTED, "MiddleLeft"),
        button("ResetButton", "NEW QUESTS", (200, -250), (260, 70), PURPLE, 26)]
    return popup("PlainGUI", "DAILY QUESTS", (760, 600), body, sort=25)


def offer(title, message, items, video_text, sort=45):
    icons = [node(f"Item{i}", rect((-150 * (len(items) - 1) / 2 + 150 * i, 10), (130, 150)), [], [
        icon("Icon", (0, 20), (96, 96), c, g, 36),
        text_node("Name", n, (0, -56), (140, 32), 22, TEXT, bold=True)]) for i, (n, g, c) in enumerate(items)]
    body = [text_node("PopupText", message, (0, 110), (480, 40), 26, MUTED)] + icons + [
        text_node("CountDownText", "5", (260, 110), (60, 40), 30, TITLE, bold=True),
        button("VideoButton", video_text, (0, -110), (320, 82), PURPLE, 30),
        button("SkipButton", "Skip", (0, -182), (180, 48), SLATE, 22)]
    s = popup("PlainGUI", title, (640, 460), body, sort=sort, close=False, slide="Up")
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/SkipButton"}
    return s


def sandbox_select():
    cells = [node(f"Seeker{i + 1}", rect((-255 + 170 * i, 0), (150, 170)), [img(RED, "Panel", raycast=True)], [
        icon("Face", (0, 20), (90, 90), "#f2e6d8", "?", 40),
        text_node("Name", f"Seeker {i + 1}", (0, -62), (150, 32), 22, "#ffffff", bold=True)]) for i in range(4)]
    body = [text_node("Hint", "Pick a seeker, then tap the ground to place it.", (0, 118), (680, 36), 24, MUTED)] + \
        cells + [button("AddButton", "+ ADD", (-130, -160), (220, 76), GREEN, 30),
                 button("RemoveButton", "- REMOVE", (130, -160), (220, 76), RED, 30)]
    return popup("PlainGUI", "PLACE A SEEKER", (760, 480), body, sort=30)


def mini_map():
    frame = node("Content", rect((20, -20), (236, 236), (0, 1), pivot=(0, 1)), [img(PANEL_EDGE, "Panel")], [
        node("MapImage", rect((0, 0), (220, 220)), [{"type": "RawImage", "color": "#2b3a5c", "raycastTarget": False}])])
    return screen("PlainGUI", [frame], 5, None, None, False, False)


def loading():
    """The loading overlay: a component of the main scene, not a screen of the controller."""
    slots = 10
    colours = ["#ff6b6b", "#ffd93d", "#6bcBff", "#7ee787", "#c297ff", "#ff9f43", "#5eead4", "#f472b6",
               "#a3e635", "#93c5fd"]
    names = [text_node(f"Name{i}", f"Player {i + 1}", (0, -46 - 38 * (i + 1) + 38), (560, 34), 26, TEXT, "MiddleLeft",
                       True, (0.5, 1), (0.5, 1)) for i in range(slots)]
    # Plain text on the backdrop: at start-up, when the list is hidden, nothing but the bar shows.
    user = text_node("UserName", "You<color=#C1BFC0>: has joined game</color>", (0, -8), (560, 34), 26, "#5bcdff",
                     "MiddleLeft", True, (0.5, 1), (0.5, 1))
    user["active"] = False
    for n in names:
        n["active"] = False
    join = node("JoinList", rect((0, 10), (600, 450)), [], [user] + names)
    main = node("Main", stretch(), [
        {"type": "Canvas", "sortOrder": 100},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE, "matchWidthOrHeight": 1},
    ], [
        node("Background", stretch(), [img("#0d1424", raycast=True)]),
        text_node("Title", "HIDEOUT", (0, -40), (700, 90), 80, TITLE, "MiddleCenter", True, (0.5, 1), (0.5, 1), True),
        join,
        node("Bar", rect((0, 60), (700, 30), (0.5, 0)), [img(INSET)], [
            node("Fill", stretch(), [img(GREEN, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                                         fillAmount=0)])]),
        text_node("LoadingText", "Loading...", (0, 100), (400, 36), 26, MUTED, "MiddleCenter", False, (0.5, 0)),
    ])
    graphics = ["Main/Background", "Main/Title", "Main/JoinList/UserName", "Main/Bar",
                "Main/Bar/Fill", "Main/LoadingText"] + [f"Main/JoinList/Name{i}" for i in range(slots)]
    return {
        "components": [{
            "type": "LoadingGUIVesmar",
            "main": {"ref": "Main"},
            "loadingProgress": {"ref": "Main/Bar/Fill"},
            "images": refs(*graphics),
            "playerName": refs(*[f"Main/JoinList/Name{i}" for i in range(slots)]),
            "userName": {"ref": "Main/JoinList/UserName"},
            "botNameColor": colours,
            "timeLoad": 3, "mapTimeLoad": 5, "timeFade": 0.5, "maxStartWait": 10,
        }],
        "children": [main],
    }


SCREENS = {
    "HomeGUI": home,
    "LoadingGUI": loading,
    "SettingGUI": setting,
    "RateGUI": rate,
    "ShopGUI": lambda: shop("SHOP"),
    "WeaponShopGUI": lambda: shop("WEAPONS", True),
    "LuckySpinGUI": lucky_spin,
    "RewardGUI": reward,
    "NoRewardGUI": no_reward,
    "WinGUI": win,
    "LoseGUI": lose,
    "ShowRoleGUI": show_role,
    "SelectTeamGUI": select_team,
    "NextBotGUI": next_bot,
    "DailyRewardGUI": daily_reward,
    "DailyQuestGUI": daily_quest,
    "GameplayPopupGUI": lambda: offer("SPECIAL OFFER", "Boost your next minute!",
                                      [("Speed", ">>", "#5eead4"), ("Invisible", "?", "#c297ff"),
                                       ("Scan", "O", "#ffd93d")], "GET IT (VIDEO)"),
    "GameplayTryPopupGUI": lambda: offer("TRY THIS WEAPON", "A special gun for this match",
                                         [("Blaster", "!", ORANGE)], "TRY IT (VIDEO)"),
    "BoosterPackageGUI": lambda: offer("BOOSTER PACK", "All three boosters at once",
                                       [("Speed", ">>", "#5eead4"), ("Invisible", "?", "#c297ff"),
                                        ("Scan", "O", "#ffd93d")], "GET ALL (VIDEO)"),
    "SandboxSelectGUI": sandbox_select,
    "MiniMapGUI": mini_map,
}


def main():
    os.makedirs(GUI_DIR, exist_ok=True)
    for name, build in SCREENS.items():
        root = {"name": name}
        if name != "LoadingGUI":
            root["active"] = False
        root.update(build())
        with open(os.path.join(GUI_DIR, name + ".json"), "w") as f:
            json.dump(root, f, indent=1)
            f.write("\n")
    print(f"wrote {len(SCREENS)} screen templates to {os.path.relpath(GUI_DIR)}")


if __name__ == "__main__":
    main()
