"""The lucky spin and its no-reward notice."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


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


def no_reward():
    body = [text_node("Message", "Better luck next time!", (0, 30), (440, 50), 32, TEXT),
            button("OkButton", "OK", (0, -80), (220, 76), BLUE, 32)]
    s = popup("PlainGUI", "NO PRIZE", (520, 340), body, sort=40, close=False)
    s["components"][0]["closeButton"] = {"ref": "Content/Panel/OkButton"}
    return s


SCREENS = {
    "LuckySpinGUI": lucky_spin,
    "NoRewardGUI": no_reward,
}
