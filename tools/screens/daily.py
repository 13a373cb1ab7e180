"""Daily rewards and daily quests."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

CELLS = 10  # one per reward of Data/DailyRewardData
QUEST_LIST = "Data/ListDailyQuestData"

CELL_CLAIMED = "#2b3a5c"
CELL_LOCKED = "#131b2e"
CELL_OPEN = "#2f8f5b"


TRACK = "#2a3654"


def fill(name, pos, size, amount, colour):
    """A horizontal gauge whose fill is an Image filled by amount (set by code)."""
    return node(name, rect(pos, size), [img(TRACK, "Panel")], [
        node("Fill", stretch(), [img(colour, "Panel", imageType="Filled", fillMethod="Horizontal",
                                     fillOrigin=0, fillAmount=amount)])])


def daily_reward():
    cells = []
    refs_ = []
    for d in range(CELLS):
        r, c = divmod(d, 5)
        name = f"Day{d + 1}"
        at = f"Content/Panel/Cells/{name}"  # references are paths from the screen's root
        refs_.append(at)
        cells.append(node(name, rect((-328 + 164 * c, 88 - 186 * r), (152, 172)), [
            img(CELL_LOCKED, "Panel"),
            {"type": "DailyRewardItemVesmar", "bgImage": {"ref": at}, "titleText": {"ref": at + "/DayText"},
             "valueText": {"ref": at + "/ValueText"}, "iconImage": {"ref": at + "/Icon"},
             "claimedMark": {"ref": at + "/Claimed"},
             "claimedBg": CELL_CLAIMED, "unclaimBg": CELL_LOCKED, "claimableBg": CELL_OPEN}], [
            text_node("DayText", f"Day {d + 1}", (0, 62), (140, 32), 24, TEXT, bold=True),
            node("Icon", rect((0, 6), (76, 76)), [img("#ffffff", "Coin", preserveAspect=True)]),
            text_node("ValueText", "0", (0, -56), (144, 32), 24, GOLD, bold=True),
            node("Claimed", rect((0, 0), (152, 172)), [img("#0b1222b0", "Panel")], [
                text_node("Label", "CLAIMED", (0, 0), (140, 40), 24, GREEN, bold=True, shadow=True)],
                 active=False),
        ]))
    body = [node("Cells", rect((0, -30), (820, 372)), [], cells),
            button("ClaimButton", "CLAIM", (0, -238), (300, 80), GREEN, 36)]
    with_anim(body[-1]["children"][0], anim("NotificationAnim", autoPlay=True, TimeMove=0.4, MoveDistance=6,
                                            OriginalScale=[1.1, 0.9, 1], TargetScale=[1, 1, 1]))
    fields = {"dailyItems": refs(*refs_), "closeButtons": refs("Content/Panel/CloseButton"),
              "claimButton": {"ref": "Content/Panel/ClaimButton"}}
    return popup("DailyRewardGUIVesmar", "DAILY REWARDS", (880, 620), body, fields, sort=25, close=False,
                 extra_close=True)


def quest_row(premium):
    face = "#2c2547" if premium else INSET
    edge = GOLD if premium else PANEL_EDGE
    claim = button("ClaimButton", "CLAIM", (300, 0), (140, 48), GREEN, 26)
    # The button shows only while the quest waits to be claimed; its label swings to be noticed.
    with_anim(claim["children"][0], anim("ClockWiseAnimation", autoPlay=True, angle=6, timeDo=0.4))
    kids = [
        text_node("TitleText", "Quest", (-200, 12), (330, 30), 24, TITLE if premium else TEXT, "MiddleLeft", True),
        fill("Progress", (-264, -16), (200, 14), 0.4, ORANGE if premium else GREEN),
        text_node("ProgressText", "0/1", (-112, -16), (80, 24), 19, MUTED, "MiddleLeft"),
        icon("CoinIcon", (64, 0), (34, 34), GOLD, "$", 20),
        text_node("ValueText", "100", (128, 0), (80, 34), 26, GOLD, "MiddleLeft", True),
        button("GoButton", "GO", (300, 0), (140, 48), BLUE, 26),
        claim,
        node("ClaimedGroup", rect((300, 0), (140, 48)), [img(SLATE, "Panel")], [
            text_node("Label", "CLAIMED", (0, 0), (130, 40), 22, "#c9f5d8", bold=True)], active=False),
    ]
    if premium:
        kids.insert(0, node("Star", rect((-336, 12), (52, 26)), [img(GOLD, "Panel")], [
            text_node("Label", "VIP", (0, 0), (50, 24), 18, "#1b2640", bold=True)]))
        kids[1]["components"][0]["anchoredPosition"] = [-164, 12]
        kids[1]["components"][0]["sizeDelta"] = [280, 30]
    return {"components": [
        rect((0, 0), (760, 62)),
        img(face, "Panel"),
        {"type": "Outline", "effectColor": edge, "effectDistance": [2, -2]},
        {"type": "LayoutElement", "preferredHeight": 62, "preferredWidth": 760},
        {"type": "DailyQuestItemVesmar", "titleText": {"ref": "TitleText"}, "valueText": {"ref": "ValueText"},
         "progressText": {"ref": "ProgressText"}, "goButton": {"ref": "GoButton"},
         "claimButton": {"ref": "ClaimButton"}, "progressImage": {"ref": "Progress/Fill"},
         "claimedGroup": {"ref": "ClaimedGroup"}}], "children": kids}


def daily_quest():
    rows = node("Rows", rect((0, -106), (760, 470), (0.5, 1), pivot=(0.5, 1)), [
        {"type": "VerticalLayoutGroup", "spacing": 6, "childControlWidth": True, "childControlHeight": True,
         "childForceExpandWidth": True, "childForceExpandHeight": False}])
    body = [rows,
            button("ResetButton", "NEW QUESTS (VIDEO)", (0, -290), (360, 60), PURPLE, 26, active=False)]
    fields = {"premiumTemplate": "Templates/GUI/DailyQuestPremiumItem",
              "normalTemplate": "Templates/GUI/DailyQuestItem",
              "itemParent": {"ref": "Content/Panel/Rows"},
              "closeButtons": refs("Content/Panel/CloseButton"),
              "resetButton": {"ref": "Content/Panel/ResetButton"},
              "allQuestData": QUEST_LIST + "#AllDone",
              "questSpin": QUEST_LIST + "#SpinWheel"}
    return popup("DailyQuestGUIVesmar", "DAILY QUESTS", (820, 660), body, fields, sort=25, close=False,
                 extra_close=True)


SCREENS = {
    "DailyRewardGUI": daily_reward,
    "DailyQuestGUI": daily_quest,
}

TEMPLATES = {
    "DailyQuestItem": lambda: quest_row(False),
    "DailyQuestPremiumItem": lambda: quest_row(True),
}
