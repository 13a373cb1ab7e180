"""The result screens: win, lose and reward."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)
from .home import mission_row

# The multiplier bar in its own units: zone edges where the multiplier changes, and its colours.
BAR_HALF = 150
ZONES = [(-BAR_HALF, -121.6, "x2", BLUE), (-121.6, -39.9, "x5", ORANGE), (-39.9, 41.3, "x6", RED),
         (41.3, 121.3, "x4", PURPLE), (121.3, BAR_HALF, "x2", BLUE)]


def confetti(name, pos, size):
    return node(name, rect(pos, size), [{
        "type": "UiParticleEffect", "burst": 60, "lifetime": 1.6, "speed": 420, "speedRandomness": 0.5,
        "angle": 90, "spreadAngle": 120, "startSize": 14, "endSize": 6, "gravity": -700,
        "startColor": "#ffe066", "endColor": "#ff9a5a00"}])


def reward():
    body = [
        confetti("RewardEffect", (0, 70), (10, 10)),
        node("RewardIcon", rect((0, 70), (140, 140)), [img("#ffffff", "Coin", preserveAspect=True)]),
        text_node("RewardText", "+100", (0, -32), (480, 56), 44, GOLD, bold=True),
        button("GetItButton", "Get", (0, -116), (300, 80), PURPLE, 32),
        button("ClaimButton", "CLAIM", (0, -116), (300, 80), GREEN, 34),
        node("LoseItParent", rect((0, -190), (260, 44)), [], [
            button("LoseItButton", "No, thanks", (0, 0), (220, 44), SLATE, 22)]),
    ]
    body[3]["children"][0]["components"][0]["sizeDelta"] = [240, 70]
    body[3]["children"][0]["components"][0]["anchoredPosition"] = [20, 2]
    body[3]["children"].append(node("VideoIcon", rect((-112, 0), (36, 36)), [img("#ffffff", "Video")]))
    p = "Content/Panel/"
    fields = {"rewardIcon": {"ref": p + "RewardIcon"}, "rewardText": {"ref": p + "RewardText"},
              "coinSprite": "Textures/UI/Coin", "getItButton": {"ref": p + "GetItButton"},
              "loseItButton": {"ref": p + "LoseItParent/LoseItButton"}, "loseItParent": {"ref": p + "LoseItParent"},
              "claimButton": {"ref": p + "ClaimButton"}, "getText": {"ref": p + "GetItButton/Label"},
              "rewardEffect": {"ref": p + "RewardEffect"}}
    return popup("RewardGUIVesmar", "REWARD", (600, 500), body, sort=40, close=False, extra_fields=fields)


def win():
    segs = [node(f"Zone{i}", rect(((a + b) / 2, 0), (b - a - 2, 52)), [img(c)], [
        text_node("Text", t, (0, 0), (max(30, b - a - 4), 44), 26 if b - a > 40 else 16, "#ffffff", bold=True)])
        for i, (a, b, t, c) in enumerate(ZONES)]
    marks = [node("StartPos", rect((-BAR_HALF + 6, 46), (2, 2))), node("EndPos", rect((BAR_HALF - 6, 46), (2, 2)))]
    arrow = node("Arrow", rect((-BAR_HALF + 6, 46), (26, 30)), [img(TITLE)], [
        text_node("Glyph", "\u25bc", (0, 0), (30, 30), 26, "#1b2640", bold=True)])
    multiplier = node("Multiplier", rect((0, 40), (2 * BAR_HALF, 56)), [
        img(INSET), {"type": "MultipleCoinAnimationVesmar", "arrow": {"ref": "Content/Panel/Multiplier/Arrow"},
                     "startPos": {"ref": "Content/Panel/Multiplier/StartPos"},
                     "endPos": {"ref": "Content/Panel/Multiplier/EndPos"}, "timeMove": 1.0}],
        segs + marks + [arrow])
    multiplied = button("CollectMultipleCoinButton", "", (0, -76), (340, 92), GREEN, 34)
    multiplied["children"] = [
        node("VideoIcon", rect((-120, 0), (40, 40)), [img("#ffffff", "Video")]),
        text_node("MultipleCoinText", "200", (10, 2), (150, 60), 40, "#ffffff", "MiddleCenter", True),
        icon("CoinIcon", (104, 0), (48, 48), GOLD, "$", 26),
    ]
    body = [
        confetti("WinEffect", (0, 150), (10, 10)),
        icon("CoinIcon", (-80, 132), (70, 70), GOLD, "$", 38),
        text_node("RewardText", "+100", (50, 132), (180, 60), 48, GOLD, "MiddleLeft", True),
        text_node("BarLabel", "Stop the arrow on a multiplier!", (0, 88), (460, 30), 22, MUTED),
        multiplier,
        multiplied,
        button("CollectCoinButton", "Collect 100", (0, -186), (240, 58), SLATE, 24, active=False),
    ]
    p = "Content/Panel/"
    fields = {"multipleCoinText": {"ref": p + "CollectMultipleCoinButton/MultipleCoinText"},
              "coinText": {"ref": p + "CollectCoinButton/Label"}, "rewardText": {"ref": p + "RewardText"},
              "collectCoinButton": {"ref": p + "CollectCoinButton"},
              "collectMultipleCoinButton": {"ref": p + "CollectMultipleCoinButton"},
              "multiplier": {"ref": p + "Multiplier"}, "winEffect": {"ref": p + "WinEffect"}}
    return popup("WinGUIVesmar", "VICTORY!", (640, 540), body, sort=40, close=False, slide="Up",
                 extra_fields=fields)


def lose():
    rows = [mission_row(i, 24 - 34 * i, "Content/Panel/Missions") for i in range(3)]
    missions = node("Missions", rect((0, 96), (580, 150)), [img(INSET, "Panel")], [
        text_node("MissionsLabel", "MISSIONS", (0, -8), (300, 28), 22, MUTED, "UpperCenter", True, (0.5, 1), (0.5, 1)),
    ] + rows)
    revive = node("ReviveButtonParent", rect((0, -124), (580, 230)), [], [
        node("ProgressRing", rect((-170, 10), (150, 150)), [img(INSET, "Circle")], [
            node("Progress", stretch(), [img(GREEN, "Circle", imageType="Filled", fillMethod="Radial360",
                                             fillOrigin=2, fillAmount=1)]),
            node("Hole", rect((0, 0), (116, 116)), [img(PANEL, "Circle")]),
            text_node("CountDownTime", "5", (0, 0), (100, 90), 58, TEXT, bold=True),
        ]),
        text_node("ReviveLabel", "Keep playing?", (90, 62), (330, 40), 30, TEXT, bold=True),
        button("ReviveButton", "REVIVE", (90, 0), (320, 84), GREEN, 34),
        button("NoThanksButton", "No, thanks", (90, -72), (200, 42), SLATE, 20),
    ])
    revive["children"][2]["children"][0]["components"][0]["anchoredPosition"] = [22, 2]
    revive["children"][2]["children"].append(node("VideoIcon", rect((-100, 0), (40, 40)), [img("#ffffff", "Video")]))
    home = node("HomeButtonParent", rect((0, -124), (580, 120)), [], [
        button("HomeButton", "HOME", (0, 0), (260, 84), BLUE, 34),
        button("RespawnButton", "RESPAWN", (150, 0), (240, 84), ORANGE, 32, active=False),
    ])
    p = "Content/Panel/"
    fields = {"timeWaitRevive": 5, "progressImage": {"ref": p + "ReviveButtonParent/ProgressRing/Progress"},
              "countDownTime": {"ref": p + "ReviveButtonParent/ProgressRing/CountDownTime"},
              "reviveButton": {"ref": p + "ReviveButtonParent/ReviveButton"},
              "noThanksButton": {"ref": p + "ReviveButtonParent/NoThanksButton"},
              "homeButton": {"ref": p + "HomeButtonParent/HomeButton"},
              "respawnButton": {"ref": p + "HomeButtonParent/RespawnButton"},
              "reviveButtonParent": {"ref": p + "ReviveButtonParent"},
              "homeButtonParent": {"ref": p + "HomeButtonParent"},
              "missionController": refs(*[p + f"Missions/Mission{i + 1}" for i in range(3)])}
    return popup("LoseGUIVesmar", "YOU LOST", (660, 540), [missions, revive, home], sort=40, close=False,
                 slide="Up", extra_fields=fields)


SCREENS = {
    "RewardGUI": reward,
    "WinGUI": win,
    "LoseGUI": lose,
}
