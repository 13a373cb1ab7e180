"""The result screens: win, lose and reward."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


def reward():
    body = [
        with_anim(icon("RewardIcon", (0, 70), (150, 150), GOLD, "$", 64), anim("JumpAndShakeAnim", autoPlay=True)),
        text_node("RewardText", "+100", (0, -34), (400, 54), 44, GOLD, bold=True),
        button("GetItButton", "x2 REWARD", (-130, -120), (230, 78), PURPLE, 28),
        button("ClaimButton", "CLAIM", (130, -120), (230, 78), GREEN, 30),
        node("LoseItParent", rect((0, -196), (260, 44)), [], [
            button("LoseItButton", "No, thanks", (0, 0), (220, 44), SLATE, 22)]),
    ]
    return popup("PlainGUI", "REWARD", (600, 500), body, sort=40, close=False,
                 extra_fields={"closeButton": {"ref": "Content/Panel/ClaimButton"}})


def win():
    segs = [("x2", BLUE), ("x3", PURPLE), ("x5", ORANGE), ("x3", PURPLE), ("x2", BLUE)]
    multiplier = node("Multiplier", rect((0, 30), (500, 64)), [], [
        node(f"Seg{i}", rect((-200 + 100 * i, 0), (96, 56)), [img(c, "Panel")], [
            text_node("Text", t, (0, 0), (90, 50), 28, "#ffffff", bold=True)]) for i, (t, c) in enumerate(segs)
    ] + [node("Arrow", rect((0, 44), (22, 26)), [img(TITLE)])])
    body = [
        with_anim(icon("CoinIcon", (-110, 124), (72, 72), GOLD, "$", 38), anim("BouncingAnim", delayTimePerLoop=1.5)),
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
                with_anim(text_node("CountDownTime", "5", (0, 0), (90, 80), 52, TEXT, bold=True),
                          anim("ScaleAnim", scale=0.85, time=0.5, time2=0.5)),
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


SCREENS = {
    "RewardGUI": reward,
    "WinGUI": win,
    "LoseGUI": lose,
}
