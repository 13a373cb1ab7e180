"""The home screen and the map button it copies once per map."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

MAP_W, MAP_H = 168, 180
BANNER = 64  # the ad banner's 60 units at the bottom stay clear
MISSION_ROWS = 3
KEY_SLOTS = 3
OPEN_TEXT, DONE_TEXT = TEXT, "#7ee2a0"


def badge_node(name, pos, active=False):
    """A small red "!" badge on the corner of a button."""
    return node(name, rect(pos, (34, 34), (1, 1)), [img(RED, "Circle")], [
        text_node("Glyph", "!", (0, 1), (30, 30), 24, "#ffffff", bold=True)], active=active)


def side_button(name, text, pos, colour, anchor, pivot, size=(170, 74), extra=()):
    b = button(name, text, pos, size, colour, 28, anchor=anchor, pivot=pivot,
               text_colour="#1b2640" if colour == GOLD else "#ffffff")
    b["children"] = b["children"] + list(extra)
    return b


def mission_row(i, y, parent):
    """Mission row i; `parent` is the path of the object holding it, from the screen's root."""
    here = f"{parent}/Mission{i + 1}/"
    return node(f"Mission{i + 1}", rect((0, y), (548, 30)), [{
        "type": "HomeMissionControllerVesmar",
        "missionIcon": {"ref": here + "Icon"}, "missionText": {"ref": here + "Text"},
        "missionSprites": ["Textures/UI/Ring", "Textures/UI/Check"],
        "missionTextColors": [OPEN_TEXT, DONE_TEXT]}], [
        node("Icon", rect((14, 0), (26, 26), (0, 0.5)), [img(GOLD, "Ring")]),
        node("Text", rect((38, 0), (504, 30), (0, 0.5), pivot=(0, 0.5)), [label("", 21, OPEN_TEXT, "MiddleLeft")]),
    ])


def home():
    """The hub: coins and keys, the side buttons, the selected map's missions with Play, the maps."""
    black = node("BlackBG", stretch(), [img("#00000000")])
    title = node("Title", rect((0, -12), (400, 80), (0.5, 1), pivot=(0.5, 1)), [
        label("HIDEOUT", 62, TITLE, "MiddleCenter", True),
        {"type": "Outline", "effectColor": "#1b2640", "effectDistance": [3, -3]},
        {"type": "Shadow", "effectColor": "#00000066", "effectDistance": [4, -6]}])
    strip = node("LevelProgress", rect((0, -96), (560, 70), (0.5, 1), pivot=(0.5, 1)), [
        {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter",
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "LevelProgressVesmar", "itemTemplate": "Templates/GUI/ProgressItem"}])
    coins = node("CoinBar", rect((24, -20), (220, 64), (0, 1), pivot=(0, 1)), [
        img(PANEL, "Panel", raycast=True), {"type": "Outline", "effectColor": PANEL_EDGE, "effectDistance": [3, -3]},
        {"type": "CoinBarVesmar", "coinText": {"ref": "CoinBar/CoinText"}}], [
        icon("CoinIcon", (36, 0), (46, 46), GOLD, "$", 28, anchor=(0, 0.5)),
        text_node("CoinText", "0", (-16, 0), (140, 56), 34, GOLD, "MiddleRight", True, (1, 0.5), (1, 0.5)),
    ])
    keys = node("KeyBar", rect((256, -20), (170, 64), (0, 1), pivot=(0, 1)), [
        img(PANEL, "Panel", raycast=True), {"type": "Outline", "effectColor": PANEL_EDGE, "effectDistance": [3, -3]}], [
        node(f"Key{i + 1}", rect((-50 + 50 * i, 0), (44, 44)), [img("#ffffff", "KeySlot")]) for i in range(KEY_SLOTS)])
    setting = side_button("SettingButton", "SETTINGS", (-24, -20), SLATE, (1, 1), (1, 1), (170, 64))
    rate = side_button("RateButton", "RATE", (-206, -20), GOLD, (1, 1), (1, 1), (120, 64))
    spin = side_button("SpinButton", "SPIN", (24, 220), PURPLE, (0, 0.5), (0, 0.5),
                       extra=[badge_node("SpinNoti", (-4, -4))])
    daily = side_button("DailyRewardButton", "DAILY", (24, 134), ORANGE, (0, 0.5), (0, 0.5),
                        extra=[badge_node("DailyRewardNoti", (-4, -4))])
    # The quest badge: its holder stays active and shows the badge while a quest waits to be claimed.
    quest_noti = node("QuestNoti", rect((0, 0), (0, 0), (0, 0), (1, 1)), [
        {"type": "DailyQuestNotificationVesmar", "tick": {"ref": "DailyQuestButton/QuestNoti/Tick"}}],
        [badge_node("Tick", (-4, -4))])
    quests = side_button("DailyQuestButton", "QUESTS", (24, 48), BLUE, (0, 0.5), (0, 0.5), extra=[quest_noti])
    sparkle = node("ShopEffect", rect((0, 0), (190, 96)), [{
        "type": "UiParticleEffect", "burst": 0, "rate": 9, "loop": True, "lifetime": 1.1, "speed": 70,
        "speedRandomness": 0.6, "spreadAngle": 360, "startSize": 12, "endSize": 2, "gravity": 0,
        "startColor": "#fff3b0", "endColor": "#ffd54a00"}])
    shop = side_button("ShopButton", "SHOP", (-24, 220), GREEN, (1, 0.5), (1, 0.5), (190, 96), extra=[sparkle])
    shop["children"][0]["components"][1]["fontSize"] = 38

    rows = [mission_row(i, 72 - (46 + 32 * i + 15), "MissionPanel") for i in range(MISSION_ROWS)]
    missions = node("MissionPanel", rect((-150, 286), (580, 144), (0.5, 0), pivot=(0.5, 0)), [
        img(PANEL, "Panel", raycast=True), {"type": "Outline", "effectColor": PANEL_EDGE, "effectDistance": [3, -3]}], [
        text_node("MissionsLabel", "MISSIONS", (0, -8), (300, 30), 22, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
        text_node("LockedHint", "Complete missions on the open maps\nto unlock this one, or try it now",
                  (0, -14), (540, 70), 22, MUTED, "MiddleCenter"),
    ] + rows)
    missions["children"][1]["active"] = False
    play = button("PlayButton", "PLAY", (330, 296), (280, 124), GREEN, 54, anchor=(0.5, 0), pivot=(0.5, 0))
    role = button("RoleButton", "CHOOSE ROLE", (330, 430), (280, 58), ORANGE, 28, anchor=(0.5, 0), pivot=(0.5, 0))
    try_play = button("RewardPlayButton", "PLAY", (330, 296), (280, 124), PURPLE, 46, anchor=(0.5, 0),
                      pivot=(0.5, 0), active=False)
    try_play["children"][0]["components"][0]["anchoredPosition"] = [18, 14]
    try_play["children"][0]["components"][0]["sizeDelta"] = [200, 60]
    try_play["children"] += [
        node("VideoIcon", rect((-86, 14), (40, 40)), [img("#ffffff", "Video")]),
        text_node("Hint", "watch a video", (0, -34), (240, 30), 20, "#e9ddff", bold=True)]

    content = node("Content", rect((0, 0), (MAP_W, MAP_H + 16), (0, 0.5), pivot=(0, 0.5)), [
        {"type": "HorizontalLayoutGroup", "spacing": 12, "padding": [8, 8, 8, 8], "childAlignment": "MiddleLeft",
         "childForceExpandWidth": False, "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "horizontalFit": 2}])
    viewport = node("Viewport", rect((0, 0), (900, MAP_H + 16)), [
        img("#00000001", raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": {"ref": "MapStrip/Viewport/Content"}, "horizontal": True, "vertical": False,
         "movementType": 2}], [content])
    arrows = [text_node("LeftArrow", "\u25c0", (-478, 0), (44, 80), 40, TITLE, bold=True),
              text_node("RightArrow", "\u25b6", (478, 0), (44, 80), 40, TITLE, bold=True)]
    maps = node("MapStrip", rect((0, BANNER + 12), (1010, MAP_H + 24), (0.5, 0), pivot=(0.5, 0)), [
        img("#131b2ec0", "Panel", raycast=True),
        {"type": "VerticalScrollArrowControllerVesmar", "leftArrow": {"ref": "MapStrip/LeftArrow"},
         "rightArrow": {"ref": "MapStrip/RightArrow"}, "scrollRect": {"ref": "MapStrip/Viewport"},
         "content": {"ref": "MapStrip/Viewport/Content"}, "scrollRectTrans": {"ref": "MapStrip/Viewport"}}], [viewport] + arrows)

    fields = {
        "spinButton": {"ref": "SpinButton"}, "settingButton": {"ref": "SettingButton"},
        "shopButton": {"ref": "ShopButton"}, "dailyRewardButton": {"ref": "DailyRewardButton"},
        "dailyQuestButton": {"ref": "DailyQuestButton"}, "rateButton": {"ref": "RateButton"},
        "playButton": {"ref": "PlayButton"}, "rewardPlayButton": {"ref": "RewardPlayButton"},
        "roleButton": {"ref": "RoleButton"},
        "spinNoti": {"ref": "SpinButton/SpinNoti"}, "shopEffect": {"ref": "ShopButton/ShopEffect"},
        "dailyRewardNoti": {"ref": "DailyRewardButton/DailyRewardNoti"},
        "mapButtonTemplate": "Templates/GUI/MapButton",
        "mapButtonParent": {"ref": "MapStrip/Viewport/Content"},
        "missionController": refs(*[f"MissionPanel/Mission{i + 1}" for i in range(MISSION_ROWS)]),
        "lockedHint": {"ref": "MissionPanel/LockedHint"},
        "blackBG": {"ref": "BlackBG"},
        "keyIcons": refs(*[f"KeyBar/Key{i + 1}" for i in range(KEY_SLOTS)]),
        "keySprites": ["Textures/UI/KeySlot", "Textures/UI/Key"],
        "bgAudioClip": "Audio/Music/music_home.wav",
    }
    children = [black, title, strip, coins, keys, setting, rate, spin, daily, quests, shop, missions, play,
                try_play, role, maps]
    return screen("HomeGUIVesmar", children, 0, fields, None, False, False)


def map_button():
    """One map: picture, name, mission icons; the lock cover with the missions still to do; the
    selection frame (drawn first, under the picture) and the new badge."""
    selected = node("SelectedGroup", rect((0, 0), (MAP_W + 8, MAP_H + 8)), [img(TITLE, "Panel")], [
        node("Inner", rect((0, 0), (MAP_W - 8, MAP_H - 8)), [img(PANEL, "Panel")])], active=False)
    quest_icons = [node(f"Quest{i + 1}", rect((-30 + 30 * i, 0), (24, 24)), [img(GOLD, "Ring")]) for i in range(3)]
    return {
        "components": [
            rect((0, 0), (MAP_W, MAP_H)),
            img(PANEL, "Panel", raycast=True),
            {"type": "Outline", "effectColor": PANEL_EDGE, "effectDistance": [2, -2]},
            {"type": "LayoutElement", "preferredWidth": MAP_W, "preferredHeight": MAP_H},
            {"type": "Button"}, {"type": "ButtonScale"},
            {"type": "MapButtonControllerVesmar", "mapIcon": {"ref": "MapIcon"}, "button": {"ref": "."},
             "unlockGroup": {"ref": "UnlockGroup"}, "lockGroup": {"ref": "LockGroup"},
             "selectedGroup": {"ref": "SelectedGroup"}, "unlockPriceText": {"ref": "LockGroup/UnlockPriceText"},
             "mapNameText": {"ref": "MapName"},
             "questIcons": refs(*[f"UnlockGroup/Quest{i + 1}" for i in range(3)]),
             "questSprites": ["Textures/UI/Ring", "Textures/UI/Check"], "newIcon": {"ref": "NewIcon"}},
        ],
        "children": [
            selected,
            node("MapIcon", rect((0, 32), (150, 100)), [img("#ffffff")]),
            text_node("MapName", "Map", (0, -34), (160, 30), 22, TEXT, bold=True),
            node("UnlockGroup", rect((0, -68), (150, 28)), [], quest_icons),
            node("LockGroup", rect((0, 32), (150, 100)), [img("#0b1020c8")], [
                node("Lock", rect((0, 26), (36, 36)), [img(MUTED, "Lock")]),
                node("UnlockPriceText", rect((0, -20), (146, 52)), [label("Completed\n0/0 Quests", 19, TEXT, bold=True)]),
            ], active=False),
            node("NewIcon", rect((60, 82), (62, 28)), [img(RED, "Button")], [
                text_node("Label", "NEW", (0, 1), (58, 26), 18, "#ffffff", bold=True)], active=False),
        ],
    }


def progress_item():
    """One entry of the level strip: a rank picture and its level."""
    return {
        "components": [rect((0, 0), (56, 70)), {"type": "LayoutElement", "preferredWidth": 56, "preferredHeight": 70},
                       {"type": "ProgressItemVesmar", "image": {"ref": "Image"}, "levelText": {"ref": "Level"}}],
        "children": [
            node("Image", rect((0, 8), (48, 48)), [img("#ffffff")]),
            text_node("Level", "1", (0, -28), (56, 18), 16, TEXT, bold=True),
        ],
    }


SCREENS = {
    "HomeGUI": home,
}

TEMPLATES = {
    "MapButton": map_button,
    "ProgressItem": progress_item,
}
