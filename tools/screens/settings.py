"""Settings (and pause) and the rating prompt."""
from .ui import *  # noqa: F401,F403 (palette and building blocks)

SWITCHES = [("Sfx", 1), ("Music", 2), ("AllSound", 3), ("Vibrate", 0)]
MISSION_ROWS = 3
SETTING_SIZE = (460, 600)
PAUSE_SIZE = (960, 600)
ON, OFF = GREEN, "#5a6378"


def switch_row(name, kind, y, parent):
    here = f"{parent}/{name}"
    toggle = button(name + "Switch", "On", (100, 0), (120, 56), ON, 26)
    toggle["components"].append({"type": "SettingButtonVesmar", "settingType": kind, "colors": [ON, OFF],
                                "mainImage": {"ref": f"{here}/{name}Switch"},
                                "displayText": {"ref": f"{here}/Label"},
                                "stateText": {"ref": f"{here}/{name}Switch/Label"},
                                "button": {"ref": f"{here}/{name}Switch"}})
    return node(name, rect((0, y), (380, 60)), [], [
        text_node("Label", name + ":", (-85, 0), (200, 56), 30, TEXT, "MiddleLeft", True),
        toggle])


def raise_over_banner(content, by=24):
    """Moves the popup up so the banner strip at the bottom of the window leaves it clear."""
    content["components"][0]["anchoredPosition"] = [0, by]


def stretch_header(content):
    """The title bar follows the panel's width (the pause screen widens it)."""
    panel = content["children"][0]
    header = next(c for c in panel["children"] if c["name"] == "Header")
    header["components"][0].update({"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [-12, 84]})


def setting():
    p = "Content/Panel/"
    col = p + "Switches"
    rows = [switch_row(name, kind, 150 - 68 * i, col) for i, (name, kind) in enumerate(SWITCHES)]
    rows.append(text_node("SensitivityLabel", "Camera sensitivity", (0, -112), (360, 40), 26, MUTED))
    rows.append(node("SensitivitySlider", rect((0, -156), (340, 36)), [img(INSET, "Button", raycast=True), {
        "type": "Slider", "fillRect": {"ref": col + "/SensitivitySlider/FillArea/Fill"},
        "handleRect": {"ref": col + "/SensitivitySlider/HandleArea/Handle"}, "value": 0,
        "minValue": 0, "maxValue": 1}], [
        node("FillArea", rect((0, 0), (-24, 0), (0, 0), (1, 1)), [], [
            node("Fill", rect((0, 0), (0, 0), (0, 0), (0.5, 1)), [img(BLUE, "Button")])]),
        node("HandleArea", rect((0, 0), (-24, 0), (0, 0), (1, 1)), [], [
            node("Handle", rect((0, 0), (44, 44)), [img(TEXT, "Circle", raycast=True, preserveAspect=True)])]),
    ]))
    switches = node("Switches", rect((0, -10), (400, 420)), [], rows)
    mission_rows = [text_node(f"Mission{i + 1}", "", (10, 28 - 40 * i), (540, 34), 22, TEXT, "MiddleLeft")
                    for i in range(MISSION_ROWS)]
    pause = node("PauseGroup", stretch(), [], [
        node("Missions", rect((185, 70), (580, 200)), [img(INSET, "Panel")], [
            text_node("Title", "MISSIONS", (0, 70), (540, 40), 28, TITLE, bold=True)] + mission_rows),
        button("HomeButton", "HOME", (80, -200), (220, 74), BLUE, 32),
        button("ReturnButton", "RESUME", (310, -200), (220, 74), GREEN, 32),
    ], active=False)
    share = node("SettingGroup", rect((0, -238), (360, 64)), [], [
        button("ShareButton", "SHARE", (0, 0), (220, 60), PURPLE, 28)])
    toast = node("Toast", rect((0, -336), (420, 44)), [img("#000000b0", "Button")], [
        text_node("Label", "", (0, 0), (400, 40), 22, "#ffffff", bold=True)])
    body = [switches, pause, share, close_button((-14, -14))]
    s = popup("SettingGUIVesmar", "SETTING", SETTING_SIZE, body, sort=30, close=False, extra_fields={
        "backButton": {"ref": p + "CloseButton"},
        "homeButton": {"ref": p + "PauseGroup/HomeButton"},
        "returnButton": {"ref": p + "PauseGroup/ReturnButton"},
        "sensitivitySlider": {"ref": col + "/SensitivitySlider"},
        "settingButton": {"ref": col},
        "bgImage": {"ref": "Content/Panel"},
        "pauseGroup": {"ref": p + "PauseGroup"},
        "missionTexts": refs(*[p + f"PauseGroup/Missions/Mission{i + 1}" for i in range(MISSION_ROWS)]),
        "missionTextColors": [TEXT, "#7ee2a0"],
        "settingText": {"ref": p + "Header/Title"},
        "settingGroup": {"ref": p + "SettingGroup"},
        "shareButton": {"ref": p + "SettingGroup/ShareButton"},
        "toastText": {"ref": "Content/Toast/Label"},
        "pauseSettingPos": [-280, -10],
        "settingSettingPos": [0, -10],
        "pauseBgSize": list(PAUSE_SIZE),
        "settingBgSize": list(SETTING_SIZE)})
    content = s["children"][-1]
    content["children"].append(toast)
    raise_over_banner(content)
    stretch_header(content)
    return s


def rate():
    stars = []
    for i in range(5):
        name = f"Star{i + 1}"
        stars.append(node(name, rect((-200 + 100 * i, 10), (84, 84)), [
            img("#5a6378", "Star", raycast=True, preserveAspect=True),
            {"type": "Button"}, {"type": "ButtonScale"},
            {"type": "StarButtonVesmar", "starImage": {"ref": f"Content/Panel/{name}"},
             "button": {"ref": f"Content/Panel/{name}"}}]))
    body = [text_node("Message", "Enjoying Hideout? Rate it!", (0, 84), (560, 44), 30, TEXT)] + stars + [
        button("RefuseButton", "NOT NOW", (0, -112), (220, 70), SLATE, 30)]
    return popup("RateGUIVesmar", "RATE US", (640, 380), body, sort=45, close=False, slide=None, extra_fields={
        "mainPopup": {"ref": "Content"},
        "stars": refs(*[f"Content/Panel/Star{i + 1}" for i in range(5)]),
        "starColors": ["#5a6378", GOLD],
        "refuseButton": {"ref": "Content/Panel/RefuseButton"}})


SCREENS = {
    "SettingGUI": setting,
    "RateGUI": rate,
}
