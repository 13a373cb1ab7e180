"""The lucky spin, the prize boxes and the no-reward notice."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

QUEST_LIST = "Data/ListDailyQuestData"
WHEEL = 420
SLOT_RADIUS = 134
WEDGES = ["#3b7fe6", "#8b5cf6", "#34b46a", "#f0962a", "#e5484d", "#2bb3c0"]
# Spin count needed and the item of each milestone along the bar (items won on the spin).
MILESTONES = [(3, "Data/ListHatData#Party"), (6, "Data/ListSkinData#Candy"), (10, "Data/ListSkinData#Royal")]
BOXES = 9


def wheel():
    n = len(WEDGES)
    wedges = [node(f"Wedge{i}", rect((0, 0), (WHEEL - 30, WHEEL - 30)), [
        img(c, "Circle", imageType="Filled", fillMethod="Radial360", fillOrigin=2, fillAmount=1.0 / n)])
        for i, c in enumerate(WEDGES)]
    for i, w in enumerate(wedges):
        w["rotation"] = [0, 0, 360.0 / n * i + 180.0 / n]
    spinner = node("Spinner", rect((0, 0), (WHEEL - 30, WHEEL - 30)), [img(PANEL, "Circle")],
                   wedges + [node("Slots", rect((0, 0), (0, 0)))])
    pointer = node("Pointer", rect((0, WHEEL / 2 - 4), (34, 34)), [img(RED, "Panel"),
                                                                  {"type": "Outline", "effectColor": "#ffffff",
                                                                   "effectDistance": [2, -2]}])
    pointer["rotation"] = [0, 0, 45]
    # A turning glow behind the wheel.
    second = node("Turned", stretch(), [img("#ffd54a50", "Panel")])
    second["rotation"] = [0, 0, 45]
    rays = node("Rays", rect((-200, -36), (WHEEL * 0.84, WHEEL * 0.84)), [
        img("#ffd54a50", "Panel"), anim("RotateAnim", targetRotate=[0, 0, 360], time=8)], [second])
    return rays, node("Wheel", rect((-200, -36), (WHEEL, WHEEL)), [
        img(GOLD, "Circle"),
        {"type": "LuckySpinAnimVesmar", "Spinner": {"ref": "Content/Panel/Wheel/Spinner"}}], [
        spinner,
        node("Hub", rect((0, 0), (96, 96)), [img(GOLD, "Circle"),
                                             {"type": "Outline", "effectColor": "#1b2640", "effectDistance": [3, -3]}], [
            text_node("Label", "SPIN", (0, 0), (90, 40), 26, "#1b2640", bold=True)]),
        pointer,
    ])


def spin_slot():
    """One wheel slot, turned by the screen; its content sits towards the rim."""
    return {"components": [rect((0, 0), (0, 0)),
                           {"type": "SpinItemVesmar", "skinIcon": {"ref": "SkinIcon"}, "coinIcon": {"ref": "CoinIcon"},
                            "quantity": {"ref": "Quantity"}}],
            "children": [
                node("CoinIcon", rect((0, SLOT_RADIUS + 4), (46, 46)), [img("#ffffff", "Coin")]),
                node("Quantity", rect((0, SLOT_RADIUS - 42), (120, 38)), [
                    label("0", 30, "#ffffff", "MiddleCenter", True),
                    {"type": "Outline", "effectColor": "#1b2640", "effectDistance": [2, -2]}]),
                node("SkinIcon", rect((0, SLOT_RADIUS - 8), (80, 80)), [img("#ffffff", preserveAspect=True)],
                     active=False),
            ]}


def milestone(i, value, item, bar_left, bar_width):
    x = bar_left + bar_width * value / 10.0
    at = f"Content/Panel/Milestone{i + 1}"  # references are paths from the screen's root
    return node(f"Milestone{i + 1}", rect((x, -128), (78, 78)), [
        img(INSET, "Panel", raycast=True),
        {"type": "Button", "interactable": False},
        {"type": "ButtonScale"},
        {"type": "SpinRewardItemVesmar", "value": value, "curEffect": {"ref": at + "/Glow"},
         "rewardButton": {"ref": at}, "bgImage": {"ref": at}, "icon": {"ref": at + "/Icon"}, "dataReward": item,
         "spinGUI": {"ref": "."}, "levelText": {"ref": at + "/Level/Text"},
         "bgColors": ["#131b2e", "#f0962a", "#2f8f5b"]}], [
        node("Glow", rect((0, 0), (92, 92)), [img("#ffd54a60", "Panel")], active=False),
        node("Icon", rect((0, 4), (62, 62)), [img("#ffffff", preserveAspect=True)]),
        node("Level", rect((0, -44), (40, 26)), [img(SLATE, "Panel")], [
            text_node("Text", str(value), (0, 0), (40, 24), 18, "#ffffff", bold=True)]),
    ])


def lucky_spin():
    col = 230
    bar_left, bar_width = col - 160, 320
    timer = node("TimerGroup", rect((col, 150), (300, 84)), [img(INSET, "Panel")], [
        text_node("Label", "Free spin in", (0, 18), (300, 30), 22, MUTED),
        node("Timer", rect((0, -14), (300, 40)), [
            label("02:00", 34, TITLE, "MiddleCenter", True),
            {"type": "Timer", "timerType": 1, "countDownText": {"ref": "Content/Panel/TimerGroup/Timer"}}]),
    ], active=False)
    slider = node("ProgressSlider", rect((col, -60), (bar_width, 22)), [
        img(INSET, "Panel"),
        {"type": "Slider", "fillRect": {"ref": "Content/Panel/ProgressSlider/FillArea/Fill"}, "maxValue": 10, "wholeNumbers": True,
         "interactable": False, "transition": 0}], [
        node("FillArea", stretch(), [], [node("Fill", stretch(), [img(GOLD, "Panel")])])])
    right = [
        button("FreeSpinButton", "FREE SPIN", (col, 150), (300, 84), GREEN, 34),
        timer,
        button("WatchToSpinButton", "SPIN (VIDEO)", (col, 48), (300, 76), PURPLE, 30),
        text_node("ProgressLabel", "Spins", (col - 60, -26), (240, 30), 22, MUTED, "MiddleLeft"),
        text_node("ProgressText", "0", (col + 150, -26), (60, 30), 24, TEXT, "MiddleRight", True),
        slider,
    ] + [milestone(i, v, item, bar_left, bar_width) for i, (v, item) in enumerate(MILESTONES)] + [
        node("PrizeButton", rect((col, -238), (300, 72)), [
            img(ORANGE, "Button", raycast=True),
            {"type": "Outline", "effectColor": darker(ORANGE, 0.55), "effectDistance": [2, -2]},
            {"type": "Button"}, {"type": "ButtonScale"}], [
            text_node("Label", "PRIZE BOXES", (-40, 2), (210, 60), 28, "#ffffff", bold=True),
            node("KeyIcon", rect((86, 2), (40, 40)), [img("#ffffff", "Key")]),
            text_node("KeyText", "0", (126, 2), (36, 40), 28, "#ffffff", "MiddleLeft", True),
        ]),
    ]
    fields = {
        "rewardsData": "Data/SpinRewardData",
        "spinItemTemplate": "Templates/GUI/SpinItem",
        "spinItemParent": {"ref": "Content/Panel/Wheel/Spinner/Slots"},
        "spinner": {"ref": "Content/Panel/Wheel"},
        "freeSpinButton": {"ref": "Content/Panel/FreeSpinButton"},
        "watchToSpinButton": {"ref": "Content/Panel/WatchToSpinButton"},
        "backButton": {"ref": "Content/Panel/CloseButton"},
        "timerGroup": {"ref": "Content/Panel/TimerGroup"},
        "timer": {"ref": "Content/Panel/TimerGroup/Timer"},
        "progressSlider": {"ref": "Content/Panel/ProgressSlider"},
        "progressText": {"ref": "Content/Panel/ProgressText"},
        "spinQuest": QUEST_LIST + "#SpinWheel",
        "spinSound": "Audio/Sfx/lucky_spin.wav",
        "prizeButton": {"ref": "Content/Panel/PrizeButton"},
        "keyText": {"ref": "Content/Panel/PrizeButton/KeyText"},
    }
    return popup("LuckySpinGUIVesmar", "LUCKY SPIN", (900, 640), list(wheel()) + right, fields, sort=20, close=False,
                 extra_close=True)


def prize_box(i):
    r, c = divmod(i, 3)
    at = f"Content/Panel/Boxes/Box{i + 1}"  # references are paths from the screen's root
    return node(f"Box{i + 1}", rect((-180 + 180 * c, 118 - 132 * r), (164, 120)), [
        img(INSET, "Panel", raycast=True),
        {"type": "Button"}, {"type": "ButtonScale"},
        {"type": "PrizeBoxVesmar", "mainButton": {"ref": at}, "coinGroup": {"ref": at + "/CoinGroup"},
         "coinText": {"ref": at + "/CoinGroup/CoinText"}, "box": {"ref": at + "/Box"},
         "onLight": {"ref": at + "/OnLight"}, "skinIcon": {"ref": at + "/SkinIcon"}, "prizeGUI": {"ref": "."}}], [
        node("OnLight", rect((0, 0), (164, 120)), [img("#ffd54a55", "Panel")], active=False),
        node("Box", rect((0, 0), (120, 96)), [], [
            node("Body", rect((0, -12), (110, 64)), [img("#b5651d", "Panel")]),
            node("Lid", rect((0, 28), (124, 26)), [img("#d98a2b", "Panel")]),
            node("Band", rect((0, 0), (22, 96)), [img(GOLD)]),
        ]),
        node("CoinGroup", rect((0, 0), (160, 100)), [], [
            node("Coin", rect((0, 18), (52, 52)), [img("#ffffff", "Coin")]),
            text_node("CoinText", "+0", (0, -30), (150, 36), 30, GOLD, bold=True, shadow=True),
        ], active=False),
        node("SkinIcon", rect((0, 0), (96, 96)), [img("#ffffff", preserveAspect=True)], active=False),
    ])


def prize():
    boxes = [prize_box(i) for i in range(BOXES)]
    keys = [node(f"Key{i + 1}", rect((-370 + 56 * i, -280), (48, 48)), [img("#ffffff", "Key")]) for i in range(3)]
    best = node("BestPrize", rect((300, 118), (170, 200)), [img(HEADER, "Panel")], [
        text_node("Label", "BEST PRIZE", (0, 78), (160, 30), 22, TITLE, bold=True),
        node("BestPrizeIcon", rect((0, -6), (120, 120)), [img("#ffffff", preserveAspect=True)]),
        node("CoinBestPrize", rect((0, -6), (150, 130)), [], [
            node("Coin", rect((0, 16), (72, 72)), [img("#ffffff", "Coin")]),
            text_node("Text", "+2000", (0, -44), (150, 36), 30, GOLD, bold=True)], active=False),
    ])
    # The light behind the boxes that pulses when a round of three is opened.
    glow = node("GlowLight", rect((-110, -6), (572, 416)), [
        img("#ffd54a", "Panel"),
        anim("FadingSpriteRenderer", isAutoPlay=True, loop=-1, timeDo=0.8, timeDo2=0.8, fadeFull=1, fade=0.45)],
        active=False)
    body = [glow, node("Boxes", rect((-110, -10), (540, 400)), [], boxes), best] + keys + [
        text_node("Hint", "Open a box with a key", (-250, -240), (300, 26), 20, MUTED),
        button("MoreKeyButton", "+3 KEYS (VIDEO)", (90, -272), (260, 64), PURPLE, 24, active=False),
        button("DoneButton", "DONE", (320, -272), (160, 64), GREEN, 30, active=False),
    ]
    fields = {
        "boxs": refs(*[f"Content/Panel/Boxes/Box{i + 1}" for i in range(BOXES)]),
        "doneButton": {"ref": "Content/Panel/DoneButton"},
        "moreKeyButton": {"ref": "Content/Panel/MoreKeyButton"},
        "glowLight": {"ref": "Content/Panel/GlowLight"},
        "keys": refs(*[f"Content/Panel/Key{i + 1}" for i in range(3)]),
        "openBoxQuest": QUEST_LIST + "#OpenBox",
        "bestPrizeIcon": {"ref": "Content/Panel/BestPrize/BestPrizeIcon"},
        "coinBestPrize": {"ref": "Content/Panel/BestPrize/CoinBestPrize"},
        "coinTable": "Data/PrizeBoxCoinData",
    }
    return popup("PrizeGUIVesmar", "PRIZE BOXES", (900, 660), body, fields, sort=30, close=False)


def no_reward():
    body = [text_node("Message", "Better luck next time!", (0, 30), (440, 50), 32, TEXT),
            button("OkButton", "OK", (0, -80), (220, 76), BLUE, 32)]
    return popup("NoRewardGUIVesmar", "NO PRIZE", (520, 340), body, sort=45, close=False,
                 extra_fields={"closeButton": {"ref": "Content/Panel/OkButton"}})


SCREENS = {
    "LuckySpinGUI": lucky_spin,
    "NoRewardGUI": no_reward,
    "PrizeGUI": prize,
}

TEMPLATES = {
    "SpinItem": spin_slot,
}
