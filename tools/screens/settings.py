"""Settings (and pause) and the rating prompt."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)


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


SCREENS = {
    "SettingGUI": setting,
    "RateGUI": rate,
}
